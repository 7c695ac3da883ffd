#include "scenes/course_arrows.h"

#include <algorithm>
#include <cmath>

#include "scenes/effects_pieces.h"

namespace scenes {

namespace {

constexpr float kLength = 16, kWidth = 5;
constexpr float kAboveRoad = 0.05f;  // over the road's surface, under the start line's paint
constexpr std::size_t kBends = 3;

float heading_of(const Vec3& along) {
  return glm::degrees(std::atan2(along.x, along.z));
}

// How far the road turns over the next stretch from sample i, in radians.
float turn_ahead(const std::vector<Frame>& line, std::size_t i, std::size_t ahead) {
  const Vec3& a = line[i].along;
  const Vec3& b = line[(i + ahead) % line.size()].along;
  return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

}  // namespace

void place_arrow_markings(World& w, SceneObject& track, const std::vector<Frame>& line, std::size_t grid) {
  const std::size_t n = line.size();
  if (n < 24) return;  // a course too short to have straights and bends apart
  // Samples lie about four metres apart: the bend is judged over the next 24 m, the strip
  // starts 20 m before it, and no two strips come closer than a sixth of the lap.
  const std::size_t ahead = 6, lead = 5, apart = n / 6;
  // The first in sight of the grid, clear of its front row.
  std::vector<std::size_t> at = {(grid + lead) % n};
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return turn_ahead(line, a, ahead) > turn_ahead(line, b, ahead);
  });
  auto gap = [&](std::size_t a, std::size_t b) {
    std::size_t d = a > b ? a - b : b - a;
    return std::min(d, n - d);
  };
  for (std::size_t bend : order) {
    if (at.size() > kBends) break;
    if (turn_ahead(line, bend, ahead) < glm::radians(20.0f)) break;  // the rest is nearly straight
    std::size_t start = (bend + n - lead) % n;
    if (std::all_of(at.begin(), at.end(), [&](std::size_t k) { return gap(k, start) >= apart; }))
      at.push_back(start);
  }
  auto& markings = object(w, "Arrow Markings", &track);
  for (std::size_t k : at) {
    const Frame& f = line[k];
    // The strip's middle half its length on, so it starts at the sample.
    Vec3 mid = f.point + f.along * (kLength / 2) + Vec3(0, kAboveRoad, 0);
    track_arrows(w, &markings, mid, heading_of(f.along), kLength, kWidth);
  }
}

}  // namespace scenes
