#pragma once
// What the 3D part of a frame shows: every enabled MeshRenderer on an active object with its
// world matrix, and the sun.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"
#include "platform/render/mesh.h"
#include "platform/render/sky.h"

namespace render {

struct DrawItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
  int tile = -1;  // the material's atlas layer, or -1
};

struct Sun {
  engine::Vec3 direction;  // the way the light travels
  engine::Vec3 color;      // times its intensity
  engine::Vec3 ambient;
};

struct SceneContent {
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;  // colour alpha below 1, drawn after the opaque ones
  std::vector<DrawItem> textured;     // with a main texture the renderer knows, cut out
  std::vector<DrawItem> atlas;        // opaque, with an atlas tile on the material or its vertices
  std::vector<DrawItem> glossy;       // opaque and lit, with a clear coat (MeshRenderer::gloss)
  Sun sun;
  // The first enabled Mirror's plane: its height, and the share of colour the reflection keeps
  // (0: no mirror).
  float mirror_height = 0;
  float mirror_strength = 0;
  SkyColors sky;
  float time = 0;  // the game's seconds, which the clouds drift by
};

// The first enabled Light on an active object; without one, a late-morning sun.
Sun find_sun(const engine::World& world);
SkyColors find_sky(const engine::World& world);
SceneContent collect_scene(const engine::World& world);

}  // namespace render
