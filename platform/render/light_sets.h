#pragma once
// Baked light map sets. A scene can switch its lighting between prepared sets (a menu lights
// its showroom one way and its other panels another): every entry's colour map tints and
// brightens the scene's light. The window multiplies the sun and the ambient light by
// light_tint(); headless, the sets are plain data that tests and the console read.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"

namespace engine {
class World;
}

namespace render {

// A colour light map: what it does to the scene's light while its set is active.
struct LightmapTexture {
  ENGINE_RECORD(LightmapTexture)
  std::string name;
  engine::Color tint{1, 1, 1, 1};
  float brightness = 1;
};

// One entry of a light set.
struct LightmapData {
  ENGINE_RECORD(LightmapData)
  LightmapTexture lightmapColor;
};

// The world's active light maps. They belong to whoever set them (the component that switched
// the scene's lighting): once it is destroyed, with its scene, the next scene starts unlit by
// any set, as a newly loaded scene brings its own light maps.
class LightmapSettings {
 public:
  explicit LightmapSettings(engine::World&) {}

  void set_lightmaps(std::vector<LightmapData> maps, const engine::Living& owner);
  // The active entries; empty when none were set or their owner is gone.
  const std::vector<LightmapData>& lightmaps() const;
  // How many times a set was made active, for tests and the inspector.
  int switches() const { return switches_; }

 private:
  std::vector<LightmapData> maps_;
  std::weak_ptr<char> owner_;
  int switches_ = 0;
};

LightmapSettings& lightmap_settings(engine::World& world);

// The factor the active light maps apply to the sun's and the ambient colour: the product of
// every entry's tint times its brightness; white (no change) when no set is active. Negative
// or non-finite brightness counts as 0, so a bad map darkens instead of poisoning the frame.
engine::Vec3 light_tint(const engine::World& world);

}  // namespace render
