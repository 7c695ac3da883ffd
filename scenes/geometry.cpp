/*
 * Turns a closed loop of control points into evenly described frames and sweeps meshes along them.
 * centre_line produces the frames, CourseArc measures distances over them, and strip and wall
 * offset each frame along its side vector to place vertices. The line is treated as a ring
 * throughout, so the last frame joins the first without being repeated in the data. CourseArc
 * keeps a reference to the frames, which must therefore outlive it and stay unchanged.
 */
#include "scenes/geometry.h"

#include <algorithm>
#include <cmath>

namespace scenes {

using engine::Vec2;
using engine::Vec3;

namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them, so neighbouring
// segments meet smoothly.
Vec2 catmull_rom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

std::vector<Frame> centre_line(const std::vector<Vec2>& c, float spacing) {
  std::vector<Vec2> pts;
  const std::size_t n = c.size();
  if (n < 3) return {};
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 p0 = c[(i + n - 1) % n], p1 = c[i], p2 = c[(i + 1) % n], p3 = c[(i + 2) % n];
    // With points 25 m apart and a spacing of 4 this gives 6 steps. The loop stops short of t = 1,
    // which is the next segment's t = 0, so no control point is sampled twice. The spacing must be
    // above zero.
    int steps = std::max(2, static_cast<int>(glm::distance(p1, p2) / spacing));
    for (int s = 0; s < steps; ++s) pts.push_back(catmull_rom(p0, p1, p2, p3, static_cast<float>(s) / steps));
  }
  std::vector<Frame> out;
  const std::size_t m = pts.size();
  for (std::size_t i = 0; i < m; ++i) {
    Vec2 d = pts[(i + 1) % m] - pts[(i + m - 1) % m];
    float len = glm::length(d);
    // When both neighbours coincide there is no direction to normalise, and a fixed one avoids
    // dividing by zero.
    Vec2 dir = len > 0 ? d / len : Vec2(1, 0);
    Frame f;
    f.point = Vec3(pts[i].x, 0, pts[i].y);
    f.along = Vec3(dir.x, 0, dir.y);
    // A quarter turn of the direction in the ground plane: travel along +z gives a side of +x.
    f.side = Vec3(dir.y, 0, -dir.x);
    out.push_back(f);
  }
  return out;
}

// Each entry is the distance before its sample is reached, so the first is 0. Four corners of a 10
// m square give 0, 10, 20, 30 and a length of 40, since the leg back to the start counts only in
// the length.
CourseArc::CourseArc(const std::vector<Frame>& line) : line_(line) {
  metres_.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    metres_.push_back(length_);
    length_ += glm::distance(line[i].point, line[(i + 1) % line.size()].point);
  }
}

// On that square, 38 lies past the last entry; the wrap at 40 is nearer than 30, so the result is
// sample 0. A distance of -3 becomes 37, because fmod keeps the sign, and also gives 0. A tie goes
// to the earlier sample.
std::size_t CourseArc::index_at(float metres) const {
  if (metres_.empty() || !(length_ > 0)) return 0;
  float m = std::fmod(metres, length_);
  if (m < 0) m += length_;
  auto it = std::lower_bound(metres_.begin(), metres_.end(), m);
  std::size_t i = static_cast<std::size_t>(it - metres_.begin());
  // Between sample i - 1 and i (or the last one and the wrap back to the first).
  if (i == 0) return 0;
  float next = i < metres_.size() ? metres_[i] : length_;
  if (next - m < m - metres_[i - 1]) return i % metres_.size();
  return i - 1;
}

render::MeshData strip(const std::vector<Frame>& line, float from, float to, float y,
                       const std::vector<engine::Color>& colors, int stripe) {
  render::MeshData m;
  // Seen only from above, so its triangles wind upwards (from < to along the side).
  m.double_sided = from > to;
  const std::size_t n = line.size();
  // The first frame is visited again at i = n, so the closing quad has its own vertices and the
  // indices never wrap.
  for (std::size_t i = 0; i <= n; ++i) {
    const Frame& f = line[i % n];
    m.positions.push_back(f.point + f.side * from + Vec3(0, y, 0));
    m.positions.push_back(f.point + f.side * to + Vec3(0, y, 0));
    m.normals.push_back(Vec3(0, 1, 0));
    m.normals.push_back(Vec3(0, 1, 0));
    if (!colors.empty()) {
      // With two colours and a stripe of 3, samples 0 to 2 take the first colour and 3 to 5 the
      // second. A stripe below 1 counts as 1, which avoids dividing by zero.
      const auto& col = colors[(i / static_cast<std::size_t>(std::max(1, stripe))) % colors.size()];
      m.colors.push_back(col);
      m.colors.push_back(col);
    }
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
  }
  return m;
}

render::MeshData wall(const std::vector<Frame>& line, float offset, float y0, float y1) {
  render::MeshData m;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i <= n; ++i) {
    const Frame& f = line[i % n];
    Vec3 base = f.point + f.side * offset;
    // Positive offsets lie to the right, so the normal is flipped to point back at the centre
    // line.
    Vec3 inward = offset > 0 ? -f.side : f.side;
    m.positions.push_back(base + Vec3(0, y0, 0));
    m.positions.push_back(base + Vec3(0, y1, 0));
    m.normals.push_back(inward);
    m.normals.push_back(inward);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
  }
  return m;
}

// Moves the vertex arrays instead of copying them; being const, one mesh can serve several
// holders.
std::shared_ptr<const render::MeshData> share(render::MeshData m) {
  return std::make_shared<const render::MeshData>(std::move(m));
}

}  // namespace scenes
