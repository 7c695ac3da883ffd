#pragma once
// Track geometry from a course's control points: a smooth closed centre line and the
// triangle strips of road, kerbs and walls along it.
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace scenes {

struct Frame {
  engine::Vec3 point;  // on the centre line, at road height
  engine::Vec3 along;  // unit direction of travel
  engine::Vec3 side;   // unit, to the right of travel
};

// A closed Catmull-Rom curve through the control points (x, z), sampled about every
// `spacing` metres.
std::vector<Frame> centre_line(const std::vector<engine::Vec2>& control, float spacing);

// Distances along a closed centre line, measured from its first sample in driving order.
class CourseArc {
 public:
  explicit CourseArc(const std::vector<Frame>& line);
  float length() const { return length_; }
  float metres_at(std::size_t i) const { return metres_[i]; }
  // The sample nearest to that many metres along; any value wraps round the course.
  std::size_t index_at(float metres) const;
  const Frame& at(float metres) const { return line_[index_at(metres)]; }

 private:
  const std::vector<Frame>& line_;
  std::vector<float> metres_;
  float length_ = 0;
};

// A strip between two offsets to the right of the centre line (negative: left), at height y.
// `colors` alternate every `stripe` samples when given (kerbs).
render::MeshData strip(const std::vector<Frame>& line, float from, float to, float y,
                       const std::vector<engine::Color>& colors = {}, int stripe = 1);
// A vertical wall at an offset, from y0 to y1.
render::MeshData wall(const std::vector<Frame>& line, float offset, float y0, float y1);

std::shared_ptr<const render::MeshData> share(render::MeshData m);

}  // namespace scenes
