#include "platform/vehicle/course.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

engine::Vec3 flat(engine::Vec3 v) {
  return {v.x, 0, v.z};
}

bool finite(engine::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool CourseLine::update(const std::vector<engine::Vec3>& points) {
  if (built_ && points == raw_) return usable();
  built_ = true;
  raw_ = points;
  pts_.clear();
  // Waypoints on top of each other (or not finite) would make segments of no direction.
  for (const auto& p : points) {
    if (!finite(p)) continue;
    if (!pts_.empty() && glm::length(flat(p - pts_.back())) < 0.01f) continue;
    pts_.push_back(p);
  }
  while (pts_.size() > 2 && glm::length(flat(pts_.front() - pts_.back())) < 0.01f) pts_.pop_back();
  n_ = pts_.size() >= 2 ? static_cast<int>(pts_.size()) : 0;
  dir_.assign(pts_.size(), engine::Vec3(0, 0, 1));
  len_.assign(pts_.size(), 0);
  curv_.assign(pts_.size(), 0);
  start_.assign(pts_.size(), 0);
  turn_.assign(pts_.size(), 1);
  total_ = 0;
  for (int i = 0; i < n_; ++i) {
    engine::Vec3 d = flat(point(i + 1) - point(i));
    float l = glm::length(d);
    len_[i] = l;
    dir_[i] = l > 0 ? d / l : engine::Vec3(0, 0, 1);
    start_[i] = total_;
    total_ += l;
  }
  // The circle through each waypoint and its neighbours.
  for (int i = 0; i < n_; ++i) {
    engine::Vec3 a = flat(point(i - 1)), b = flat(point(i)), c = flat(point(i + 1));
    float chord = glm::length(c - a);
    engine::Vec3 u = b - a, v = c - b;
    float cross = u.x * v.z - u.z * v.x;
    float lu = glm::length(u), lv = glm::length(v);
    float sine = lu > 0 && lv > 0 ? std::fabs(cross) / (lu * lv) : 0;
    // A turn back on itself has no circle: treat it as the tightest turn there is.
    if (lu > 0 && lv > 0 && glm::dot(u, v) < 0) sine = 1;
    curv_[i] = chord > 0.01f ? 2 * sine / chord : 0;
    // Heading from +z towards +x is turning right.
    turn_[i] = cross < 0 ? 1.0f : -1.0f;
  }
  return usable();
}

engine::Vec3 CourseLine::side(int segment) const {
  engine::Vec3 d = direction(segment);
  return {d.z, 0, -d.x};
}

float CourseLine::along(int segment, engine::Vec3 p) const {
  float l = segment_length(segment);
  if (l <= 0) return 0;
  return glm::dot(flat(p - point(segment)), direction(segment)) / l;
}

float CourseLine::offset(int segment, engine::Vec3 p) const {
  return glm::dot(flat(p - point(segment)), side(segment));
}

int CourseLine::nearest(engine::Vec3 p) const {
  int best = 0;
  float best_d = INFINITY;
  for (int i = 0; i < n_; ++i) {
    float t = std::clamp(along(i, p), 0.0f, 1.0f);
    engine::Vec3 q = point(i) + direction(i) * (t * segment_length(i));
    float d = glm::length(flat(p - q));
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

int CourseLine::follow(int segment, engine::Vec3 p, int& wraps) const {
  if (!usable()) return 0;
  int s = wrap(segment);
  for (int k = 0; k < n_ && along(s, p) > 1; ++k) {
    if (s == n_ - 1) ++wraps;
    s = wrap(s + 1);
  }
  for (int k = 0; k < n_ && along(s, p) < 0; ++k) {
    // Back onto the previous segment only when p really lies on it, not in the gap outside a
    // corner where neither segment claims it.
    int prev = wrap(s - 1);
    if (along(prev, p) > 1) break;
    if (s == 0) --wraps;
    s = prev;
  }
  return s;
}

engine::Vec3 CourseLine::ahead(int segment, engine::Vec3 p, float dist, float lane) const {
  if (!usable()) return p;
  int s = wrap(segment);
  float t = std::clamp(along(s, p), 0.0f, 1.0f);
  float left = dist + t * segment_length(s);
  for (int k = 0; k <= n_ && left > segment_length(s); ++k) {
    left -= segment_length(s);
    s = wrap(s + 1);
  }
  left = std::min(left, segment_length(s));
  engine::Vec3 a = point(s), b = point(s + 1);
  float u = segment_length(s) > 0 ? left / segment_length(s) : 0;
  return a + (b - a) * u + side(s) * lane;
}

}  // namespace vehicle
