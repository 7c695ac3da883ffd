#pragma once
// A camera: the window draws the scene from every enabled camera on an active object, in
// order of depth; a camera with a viewport smaller than the screen (the minimap) draws into
// its corner.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace render {

class Camera : public engine::Component {
  ENGINE_COMPONENT(Camera)
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000;
  int depth = 0;
  // Viewport in screen fractions: x, y (from the bottom left), width, height.
  engine::Vec2 viewportOrigin{0, 0};
  engine::Vec2 viewportSize{1, 1};
  bool orthographic = false;
  float orthographicSize = 60;
  // Bit n set: the camera draws meshes of layer n (a minimap leaves the scenery out).
  std::uint32_t cullingMask = 0xffffffffu;
  // 0 to 1: how strongly streaks rush past the edges of its view (a car under nitro).
  float speedLines = 0;
};

}  // namespace render
