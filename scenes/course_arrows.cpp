#include "scenes/course_arrows.h"

#include <cmath>

#include "scenes/course_bends.h"
#include "scenes/effects_pieces.h"

namespace scenes {

namespace {

constexpr float kLength = 16, kWidth = 5;
constexpr float kAboveRoad = 0.05f;  // over the road's surface, under the start line's paint

float heading_of(const Vec3& along) {
  return glm::degrees(std::atan2(along.x, along.z));
}

}  // namespace

void place_arrow_markings(World& w, SceneObject& track, const std::vector<Frame>& line, std::size_t grid) {
  const std::size_t n = line.size();
  if (n < 24) return;  // a course too short to have straights and bends apart
  // The first in sight of the grid, clear of its front row; the others on the approach to the
  // bends.
  std::vector<std::size_t> at = {(grid + kArrowLead) % n};
  for (std::size_t bend : marked_bends(line, grid)) at.push_back((bend + n - kArrowLead) % n);
  auto& markings = object(w, "Arrow Markings", &track);
  for (std::size_t k : at) {
    const Frame& f = line[k];
    // The strip's middle half its length on, so it starts at the sample.
    Vec3 mid = f.point + f.along * (kLength / 2) + Vec3(0, kAboveRoad, 0);
    track_arrows(w, &markings, mid, heading_of(f.along), kLength, kWidth);
  }
}

}  // namespace scenes
