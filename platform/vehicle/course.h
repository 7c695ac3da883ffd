#pragma once
// A course as a closed line through its waypoints, for driving along it: where a car is on it,
// what lies ahead, how sharply it turns. Distances and directions are measured flat (x, z);
// heights come from the waypoints.
#include <vector>

#include "platform/engine/math.h"

namespace vehicle {

class CourseLine {
 public:
  // Takes the waypoints; false while there are fewer than two distinct ones. Cheap when they
  // did not change.
  bool update(const std::vector<engine::Vec3>& points);
  bool usable() const { return n_ >= 2; }

  int size() const { return n_; }
  float length() const { return total_; }
  engine::Vec3 point(int i) const { return pts_[wrap(i)]; }
  engine::Vec3 direction(int segment) const { return dir_[wrap(segment)]; }  // flat, unit
  engine::Vec3 side(int segment) const;                                      // flat, unit, to the right
  float segment_length(int segment) const { return len_[wrap(segment)]; }
  // 1 / radius of the turn at waypoint i.
  float curvature(int i) const { return curv_[wrap(i)]; }
  // Distance along the course from waypoint 0 to the start of a segment.
  float start_of(int segment) const { return start_[wrap(segment)]; }

  // The segment nearest to p, searched over the whole course.
  int nearest(engine::Vec3 p) const;
  // From a segment the car was on, the one it is on now: moves forward or back a few at most,
  // adding to `wraps` each time it passes waypoint 0 forward and taking one away going back.
  int follow(int segment, engine::Vec3 p, int& wraps) const;
  // Where p falls along a segment: 0 at its start, 1 at its end (not clamped).
  float along(int segment, engine::Vec3 p) const;
  // Signed flat distance from the segment's line, positive to the right.
  float offset(int segment, engine::Vec3 p) const;
  // The point `ahead` metres further along the course from where p falls on the segment,
  // `lane` metres to the right of the line.
  engine::Vec3 ahead(int segment, engine::Vec3 p, float ahead, float lane) const;

  // +1 where the course turns right at waypoint i, -1 where it turns left.
  float turn(int i) const { return turn_[wrap(i)]; }

  int wrap(int i) const {
    if (i >= 0 && i < n_) return i;
    if (i >= n_ && i < 2 * n_) return i - n_;
    return n_ ? ((i % n_) + n_) % n_ : 0;
  }

 private:
  std::vector<engine::Vec3> raw_;  // as given, to notice changes
  std::vector<engine::Vec3> pts_, dir_;
  std::vector<float> len_, curv_, start_, turn_;
  float total_ = 0;
  int n_ = 0;
  bool built_ = false;
};

}  // namespace vehicle
