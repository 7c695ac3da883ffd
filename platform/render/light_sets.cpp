#include "platform/render/light_sets.h"

#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace render {

void LightmapSettings::set_lightmaps(std::vector<LightmapData> maps, const engine::Living& owner) {
  maps_ = std::move(maps);
  owner_ = owner.life_token();
  ++switches_;
}

const std::vector<LightmapData>& LightmapSettings::lightmaps() const {
  static const std::vector<LightmapData> none;
  return owner_.expired() ? none : maps_;
}

LightmapSettings& lightmap_settings(engine::World& world) {
  return world.service<LightmapSettings>();
}

engine::Vec3 light_tint(const engine::World& world) {
  // The renderer only holds the world as const; no world is ever made const, and looking up
  // (or first creating) a service changes nothing the renderer reads.
  const auto& maps = lightmap_settings(const_cast<engine::World&>(world)).lightmaps();
  engine::Vec3 f(1);
  for (const auto& m : maps) {
    float b = m.lightmapColor.brightness;
    if (!std::isfinite(b) || b < 0) b = 0;
    const auto& c = m.lightmapColor.tint;
    engine::Vec3 tint(c.r, c.g, c.b);
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(tint[i]) || tint[i] < 0) tint[i] = 0;
    f *= tint * b;
  }
  return f;
}

ENGINE_REFLECT(LightmapTexture) {
  t.field("name", &LightmapTexture::name)
      .field("tint", &LightmapTexture::tint)
      .field("brightness", &LightmapTexture::brightness);
}

ENGINE_REFLECT(LightmapData) {
  t.field("lightmapColor", &LightmapData::lightmapColor);
}

}  // namespace render
