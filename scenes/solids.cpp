/*
 * Builds flat-shaded meshes corner by corner from outlines, rings and swept cross-sections. Every
 * triangle made here goes through add_face, which takes a rough outward direction and settles the
 * normal and the winding, so the builders may list corners in either turning sense. They get that
 * direction by subtracting a point inside the solid from the centre of the face, which relies on
 * convex shapes. The pine is assembled from finished prism and cone meshes, with their indices
 * shifted. No state outlives a call, and even the mound's randomness comes from its seed argument.
 */
#include "scenes/solids.h"

#include <algorithm>
#include <cmath>

namespace scenes {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kTau = 6.28318531f;

// Average of the points. The divisor is at least 1, so an empty list gives the origin instead of
// dividing by zero.
Vec3 centre_of(const std::vector<Vec3>& points) {
  Vec3 c(0);
  for (const Vec3& p : points) c += p;
  return c / static_cast<float>(std::max<std::size_t>(1, points.size()));
}

}  // namespace

// Appends a convex polygon with its own copies of the corners, so neighbouring faces share no
// vertices and each keeps one flat normal. Corners are stored in the order given even when the
// winding is flipped; cone relies on this to find its apex. Fewer than three corners add nothing.
void add_face(render::MeshData& m, const std::vector<Vec3>& corners, Vec3 outward, Color color) {
  if (corners.size() < 3) return;
  // The winding of the corners as given, and its normal, found over the whole polygon so that
  // a thin or nearly degenerate corner does not decide it.
  Vec3 normal(0);
  // Around a closed loop these cross products add up to twice the polygon's area along its normal,
  // wherever the origin lies.
  for (std::size_t k = 0; k < corners.size(); ++k)
    normal += glm::cross(corners[k], corners[(k + 1) % corners.size()]);
  const bool flip = glm::dot(normal, outward) < 0;
  if (flip) normal = -normal;
  const float len = glm::length(normal);
  // A polygon with no area has no direction to normalise, so it gets straight up rather than a
  // division by zero.
  normal = len > 0 ? normal / len : Vec3(0, 1, 0);
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  for (const Vec3& p : corners) {
    m.positions.push_back(p);
    m.normals.push_back(normal);
    m.colors.push_back(color);
  }
  // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), or (0, 2, 1) and (0,
  // 3, 2) when flipped.
  for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
    m.indices.push_back(first);
    m.indices.push_back(first + (flip ? k + 1 : k));
    m.indices.push_back(first + (flip ? k : k + 1));
  }
}

std::vector<Vec2> regular_polygon(int sides, float radius) {
  std::vector<Vec2> out;
  for (int k = 0; k < sides; ++k) {
    // Divides by the number of sides, so the last corner stops one step short of the first and the
    // loop closes without a duplicate. Four sides give 0, 90, 180 and 270 degrees.
    const float a = kTau * static_cast<float>(k) / static_cast<float>(sides);
    out.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return out;
}

render::MeshData prism(const std::vector<Vec2>& outline, float y0, float y1, Color side, Color top) {
  render::MeshData m;
  m.double_sided = false;
  std::vector<Vec3> lower, upper;
  for (const Vec2& p : outline) {
    lower.emplace_back(p.x, y0, p.y);
    upper.emplace_back(p.x, y1, p.y);
  }
  // The centre of the whole solid; with a convex outline, the line from here to a side's centre
  // points out of that side.
  const Vec3 middle = (centre_of(lower) + centre_of(upper)) * 0.5f;
  const std::size_t n = outline.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t j = (k + 1) % n;
    std::vector<Vec3> quad = {lower[k], lower[j], upper[j], upper[k]};
    add_face(m, quad, centre_of(quad) - middle, side);
  }
  add_face(m, upper, Vec3(0, 1, 0), top);
  add_face(m, lower, Vec3(0, -1, 0), side);
  return m;
}

render::MeshData cone(int segments, float radius, float y0, float y1, Color base, Color tip) {
  render::MeshData m;
  m.double_sided = false;
  const std::vector<Vec2> ring = regular_polygon(segments, radius);
  const Vec3 apex(0, y1, 0);
  std::vector<Vec3> foot;
  for (const Vec2& p : ring) foot.emplace_back(p.x, y0, p.y);
  const auto n = static_cast<std::size_t>(segments);
  for (std::size_t k = 0; k < n; ++k) {
    const Vec3& a = foot[k];
    const Vec3& b = foot[(k + 1) % n];
    const Vec3 mid = (a + b) * 0.5f;
    // Light at the foot, `tip` at the apex: one face, coloured per corner.
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    // The cone's axis is the y axis, so the horizontal direction to the middle of the foot edge
    // already points outwards.
    add_face(m, {a, b, apex}, Vec3(mid.x, 0, mid.z), base);
    // The apex was passed third, so it is vertex first + 2 whichever way the triangle was wound.
    m.colors[first + 2] = tip;
  }
  add_face(m, foot, Vec3(0, -1, 0), base);
  return m;
}

render::MeshData pine(float height, float radius, int tiers, int segments, Color trunk, Color needles,
                      Color tips) {
  render::MeshData m;
  m.double_sided = false;
  const float trunk_height = height * 0.18f;
  auto append = [&m](const render::MeshData& part) {
    // Taken before the positions are inserted: the part's indices count from 0 and must be moved
    // past the vertices already here.
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), part.positions.begin(), part.positions.end());
    m.normals.insert(m.normals.end(), part.normals.begin(), part.normals.end());
    m.colors.insert(m.colors.end(), part.colors.begin(), part.colors.end());
    for (std::uint32_t i : part.indices) m.indices.push_back(first + i);
  };
  // The trunk runs 40% past the height where the lowest tier starts, so its top ends inside the
  // needles and leaves no gap.
  append(prism(regular_polygon(5, radius * 0.14f), 0, trunk_height * 1.4f, trunk, trunk));
  // Each tier overlaps the one below by almost half its height, narrowing towards the top.
  const float crown = height - trunk_height;
  // Chosen so that the last tier ends exactly at `height`. For height 10 and 3 tiers the crown is
  // 8.2 and each tier about 3.9 high, starting at 1.8, 3.95 and 6.1, and the last reaches 10.
  const float tier_height = crown / (1 + 0.55f * static_cast<float>(std::max(0, tiers - 1)));
  for (int t = 0; t < tiers; ++t) {
    const float y0 = trunk_height + 0.55f * tier_height * static_cast<float>(t);
    // Falls 1, 0.74, 0.48, 0.22, so the radius stays positive for up to four tiers.
    const float shrink = 1 - 0.26f * static_cast<float>(t);
    append(cone(segments, radius * shrink, y0, y0 + tier_height, needles, tips));
  }
  return m;
}

render::MeshData mound(Vec3 size, int segments, int rings, float wobble, unsigned seed, Color foot,
                       Color top) {
  render::MeshData m;
  m.double_sided = false;
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  // One wobble per direction, so the dome's rings stay nested and the solid convex in plan.
  std::vector<float> reach(static_cast<std::size_t>(segments));
  unsigned state = seed * 2654435761u + 1013904223u;
  for (float& r : reach) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of a 32-bit state become a fraction in [0, 1), so a wobble of 0.2 gives
    // reaches above 0.8 and up to 1. The wobble only ever pulls the outline inwards.
    r = 1 - wobble * static_cast<float>(state >> 8) / 16777216.0f;
  }
  // Ring k at height sin(k / rings * 90 degrees), the top a single point.
  std::vector<std::vector<Vec3>> ring_points;
  std::vector<Color> ring_colors;
  for (int k = 0; k < rings; ++k) {
    const float a = 1.5707963f * static_cast<float>(k) / static_cast<float>(rings);
    const float across = std::cos(a), up = std::sin(a);
    std::vector<Vec3> ring;
    for (int s = 0; s < segments; ++s) {
      const float b = kTau * static_cast<float>(s) / static_cast<float>(segments);
      // `size` holds full widths, hence the half. The same reach scales this direction in every
      // ring.
      const float r = reach[static_cast<std::size_t>(s)] * across * 0.5f;
      ring.emplace_back(size.x * r * std::cos(b), size.y * up, size.z * r * std::sin(b));
    }
    ring_points.push_back(std::move(ring));
    // Never reaches 1, because the apex has no ring of its own: with 4 rings the blend is 0, 0.25,
    // 0.5, 0.75, and the topmost triangles take the last.
    const float t = static_cast<float>(k) / static_cast<float>(rings);
    ring_colors.push_back(
        {foot.r + (top.r - foot.r) * t, foot.g + (top.g - foot.g) * t, foot.b + (top.b - foot.b) * t, 1});
  }
  const Vec3 apex(0, size.y, 0), inside(0, size.y * 0.3f, 0);
  const auto n = static_cast<std::size_t>(segments);
  for (std::size_t k = 0; k < ring_points.size(); ++k) {
    const bool last = k + 1 == ring_points.size();
    for (std::size_t s = 0; s < n; ++s) {
      const std::size_t j = (s + 1) % n;
      // The last ring has none above it, so it closes to the apex; only the chosen branch is
      // evaluated, so ring k + 1 is not read there.
      std::vector<Vec3> face = last ? std::vector<Vec3>{ring_points[k][s], ring_points[k][j], apex}
                                    : std::vector<Vec3>{ring_points[k][s], ring_points[k][j],
                                                        ring_points[k + 1][j], ring_points[k + 1][s]};
      // Split the quads so that each face stays flat on a wobbled outline.
      if (face.size() == 4) {
        add_face(m, {face[0], face[1], face[2]}, centre_of({face[0], face[1], face[2]}) - inside,
                 ring_colors[k]);
        add_face(m, {face[0], face[2], face[3]}, centre_of({face[0], face[2], face[3]}) - inside,
                 ring_colors[k]);
      } else {
        add_face(m, face, centre_of(face) - inside, ring_colors[k]);
      }
    }
  }
  add_face(m, ring_points.front(), Vec3(0, -1, 0), foot);
  return m;
}

render::MeshData sweep(const std::vector<Frame>& line, std::size_t first, std::size_t last, std::size_t step,
                       float offset, const std::vector<Vec2>& section, const std::vector<Color>& colors,
                       std::size_t stripe) {
  render::MeshData m;
  m.double_sided = false;
  const std::size_t n = line.size();
  if (n == 0 || section.size() < 3 || last <= first) return m;
  // A step of 0 would keep the loop below from ending.
  step = std::max<std::size_t>(1, step);
  std::vector<std::size_t> at;
  for (std::size_t i = first; i < last; i += step) at.push_back(i);
  // `last` is always added, so the final segment may be shorter: 10 to 20 by 3 gives 10, 13, 16,
  // 19, 20. With last > first there are at least two rings, which the end caps need.
  at.push_back(last);
  // Mirrors the section on the negative side, so its x still points away from the centre line.
  // That reverses the corner order, which add_face puts right.
  const float out = offset < 0 ? -1.0f : 1.0f;
  Vec2 middle(0);
  for (const Vec2& p : section) middle += p;
  middle /= static_cast<float>(section.size());
  std::vector<std::vector<Vec3>> rings;
  std::vector<Vec3> centres;
  for (std::size_t i : at) {
    // Wrapped only here; `at` keeps the unwrapped indices, so a range may run past the end of the
    // line and the stripe count below still starts from `first`.
    const Frame& f = line[i % n];
    const Vec3 foot = f.point + f.side * offset;
    std::vector<Vec3> ring;
    for (const Vec2& p : section) ring.push_back(foot + f.side * (out * p.x) + Vec3(0, p.y, 0));
    rings.push_back(std::move(ring));
    centres.push_back(foot + f.side * (out * middle.x) + Vec3(0, middle.y, 0));
  }
  const std::size_t s = section.size();
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    const Color c = colors.empty()
                        ? Color{1, 1, 1, 1}
                        : colors[(at[r] - first) / step / std::max<std::size_t>(1, stripe) % colors.size()];
    // Each segment uses its own middle, since the centre of a long curved sweep could lie outside
    // the solid.
    const Vec3 mid = (centres[r] + centres[r + 1]) * 0.5f;
    for (std::size_t k = 0; k < s; ++k) {
      const std::size_t j = (k + 1) % s;
      std::vector<Vec3> quad = {rings[r][k], rings[r][j], rings[r + 1][j], rings[r + 1][k]};
      add_face(m, quad, centre_of(quad) - mid, c);
    }
  }
  const Color ends = colors.empty() ? Color{1, 1, 1, 1} : colors.front();
  // Each cap faces away from the neighbouring ring's centre, along the line out of that end.
  add_face(m, rings.front(), centres.front() - centres[1], ends);
  add_face(m, rings.back(), centres.back() - centres[centres.size() - 2], ends);
  return m;
}

}  // namespace scenes
