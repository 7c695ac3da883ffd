#pragma once
// Where the frame is seen from: every enabled camera on an active object, in order of depth.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/world.h"

namespace render {

struct View {
  const engine::SceneObject* object = nullptr;
  glm::mat4 view{1};
  glm::mat4 projection{1};
  // The same view with depth from 1 at the near plane to 0 at the far one, for a float depth
  // buffer: a course seen from hundreds of metres keeps its road apart from the ground.
  glm::mat4 reversed_projection{1};
  engine::Vec3 eye{0};
  engine::Vec3 forward{0, 0, 1};
  float near_clip = 0.3f;
  float far_clip = 2000;
  float field_of_view = 60;  // vertical, degrees; unused when orthographic
  bool orthographic = false;
  int depth = 0;
  std::uint32_t culling_mask = 0xffffffffu;
  float speed_lines = 0;
  // In pixels of the frame, from its bottom left.
  int x = 0, y = 0, width = 0, height = 0;

  bool covers(int frame_width, int frame_height) const {
    return x <= 0 && y <= 0 && x + width >= frame_width && y + height >= frame_height;
  }
};

std::vector<View> collect_views(const engine::World& world, int frame_width, int frame_height);

// The view the player sees: of the views that cover the whole frame, the one drawn last (over
// the others); null when none does.
const View* screen_view(const std::vector<View>& views, int frame_width, int frame_height);

// From the engine's left-handed world (z forward) into OpenGL's view space (z towards the eye).
glm::mat4 view_matrix(engine::Vec3 position, engine::Quat rotation);

}  // namespace render
