/*
 * Scores each sample of a closed centre line by how far the road's direction changes ahead of it
 * and picks the hardest turns, kept apart along the lap. marked_bends fixes the settings and hands
 * them to sharpest_bends, which ranks the scores from turn_ahead and takes them greedily. Indices
 * wrap at the end of the line, so a bend may span the start.
 */
#include "scenes/course_bends.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace scenes {

float turn_ahead(const std::vector<Frame>& line, std::size_t i, std::size_t ahead) {
  const engine::Vec3& a = line[i].along;
  const engine::Vec3& b = line[(i + ahead) % line.size()].along;
  // Rounding can put the dot product of two nearly equal unit vectors just above 1, where acos
  // gives NaN, and a NaN would break the ordering the sort in sharpest_bends relies on.
  return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

std::vector<std::size_t> sharpest_bends(const std::vector<Frame>& line, std::size_t count, std::size_t ahead,
                                        std::size_t apart, const std::vector<std::size_t>& taken) {
  const std::size_t n = line.size();
  std::vector<std::size_t> out;
  if (n == 0) return out;
  std::vector<float> turn(n);
  for (std::size_t i = 0; i < n; ++i) turn[i] = turn_ahead(line, i, ahead);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so that equal turns keep course order and the choice is the same on every library.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return turn[a] > turn[b]; });
  auto gap = [&](std::size_t a, std::size_t b) {
    std::size_t d = a > b ? a - b : b - a;
    // The shorter way round the lap: with n = 100, samples 95 and 3 differ by 92 but lie 8 apart.
    return std::min(d, n - d);
  };
  auto clear_of = [&](const std::vector<std::size_t>& others, std::size_t s) {
    return std::all_of(others.begin(), others.end(), [&](std::size_t k) { return gap(k, s) >= apart; });
  };
  for (std::size_t bend : order) {
    if (out.size() >= count) break;
    if (turn[bend] < glm::radians(20.0f)) break;  // the rest is nearly straight
    if (clear_of(taken, bend) && clear_of(out, bend)) out.push_back(bend);
  }
  return out;
}

std::vector<std::size_t> marked_bends(const std::vector<Frame>& line, std::size_t grid) {
  const std::size_t n = line.size();
  if (n < 24) return {};
  // The first arrows stand at grid + kArrowLead, as if leading to a bend at grid + 2 * kArrowLead,
  // so that sample is the one to keep clear of.
  return sharpest_bends(line, 3, kBendAhead, n / 6, {(grid + 2 * kArrowLead) % n});
}

float outside_of_bend(const std::vector<Frame>& line, std::size_t i, std::size_t ahead) {
  // A road turning right (towards its side vector) has its outside on the left.
  const engine::Vec3& later = line[(i + ahead) % line.size()].along;
  return glm::dot(later, line[i].side) > 0 ? -1.0f : 1.0f;
}

}  // namespace scenes
