/*
 * Finds the direction seen through each viewport corner by taking clip-space points back to the
 * world.
 */
#include "platform/render/sky.h"

namespace render {

std::array<SkyVertex, 4> sky_corners(const View& v) {
  std::array<SkyVertex, 4> corners{{{{-1, -1}, {}}, {{1, -1}, {}}, {{-1, 1}, {}}, {{1, 1}, {}}}};
  const glm::mat4 inverse = glm::inverse(v.projection * v.view);
  for (SkyVertex& c : corners) {
    if (v.orthographic) {
      c.direction = v.forward;
      continue;
    }
    const glm::vec4 far = inverse * glm::vec4(c.ndc, 1, 1);
    // Dividing by w undoes the perspective before the eye is subtracted.
    c.direction = engine::Vec3(far) / far.w - v.eye;
  }
  return corners;
}

}  // namespace render
