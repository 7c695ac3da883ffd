#include "platform/render/scene_content.h"

#include <algorithm>
#include <cmath>

#include "platform/render/atlas.h"
#include "platform/render/light_sets.h"
#include "platform/render/textures.h"

namespace render {

namespace {

engine::Vec3 rgb(const engine::Color& c) {
  return {c.r, c.g, c.b};
}

}  // namespace

Sun find_sun(const engine::World& world) {
  for (const auto& o : world.objects()) {
    if (o->being_destroyed() || !o->active_in_hierarchy()) continue;
    for (auto* light : o->get_components<Light>())
      if (light->enabled()) return {o->forward(), rgb(light->color) * light->intensity, rgb(light->ambient)};
  }
  static const Light kDefaults;
  return {glm::normalize(engine::Vec3(0.35f, -0.8f, 0.45f)), rgb(kDefaults.color), rgb(kDefaults.ambient)};
}

SkyColors find_sky(const engine::World& world) {
  for (const auto& o : world.objects()) {
    if (o->being_destroyed() || !o->active_in_hierarchy()) continue;
    for (auto* sky : o->get_components<Sky>())
      if (sky->enabled()) return sky_colors(*sky);
  }
  return {};
}

SceneContent collect_scene(const engine::World& world) {
  SceneContent s;
  for (const auto& o : world.objects()) {
    if (o->being_destroyed() || !o->active_in_hierarchy()) continue;
    if (s.mirror_strength <= 0)
      if (auto* m = o->get_component<Mirror>(); m && m->enabled() && m->strength > 0) {
        s.mirror_height = o->position().y;
        s.mirror_strength = std::min(m->strength, 1.0f);
      }
    auto renderers = o->get_components<MeshRenderer>();
    if (renderers.empty()) continue;
    glm::mat4 model = o->world_matrix();
    for (auto* r : renderers) {
      if (!r->enabled() || r->color.a <= 0) continue;
      if (!r->mainTexture.empty() && builtin_texture(r->mainTexture)) {
        s.textured.push_back({r, model});
        continue;
      }
      const std::optional<int> tile = r->atlasTile.empty() ? std::nullopt : find_atlas_tile(r->atlasTile);
      const bool vertex_tiles = r->shape == Shape::mesh && r->mesh && !r->mesh->tiles.empty();
      if (r->color.a >= 1 && !r->unlit && (tile || vertex_tiles))
        s.atlas.push_back({r, model, tile.value_or(-1)});
      else if (r->color.a >= 1 && !r->unlit && r->gloss > 0)
        s.glossy.push_back({r, model});
      else
        (r->color.a < 1 ? s.transparent : s.opaque).push_back({r, model});
    }
  }
  s.sun = find_sun(world);
  s.sky = find_sky(world);
  // Wrapped so the clouds' offsets keep their precision in a long session.
  s.time = static_cast<float>(std::fmod(world.time().time, 3600.0));
  // A scene's active light map set tints its sun and its ambient light alike.
  engine::Vec3 tint = light_tint(world);
  s.sun.color *= tint;
  s.sun.ambient *= tint;
  return s;
}

}  // namespace render
