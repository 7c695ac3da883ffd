#pragma once
// Closed solids and flat decals for what stands beside a course, built from a few numbers.
// Every solid is closed and flat-shaded, its triangles wound outwards like the unit shapes (so
// the renderer may skip the faces turned away); a decal is one-sided, facing the way it is
// seen from. The same numbers always give the same mesh.
#include <cstddef>
#include <vector>

#include "platform/render/mesh.h"
#include "scenes/geometry.h"

namespace scenes {

// A flat polygon, convex, wound so that it faces along `outward` (any vector on that side).
void add_face(render::MeshData& m, const std::vector<engine::Vec3>& corners, engine::Vec3 outward,
              engine::Color color);

// `sides` corners on a circle of `radius` in the (x, z) plane, starting on +x.
std::vector<engine::Vec2> regular_polygon(int sides, float radius);

// A vertical prism over a convex outline in (x, z), from y0 to y1.
render::MeshData prism(const std::vector<engine::Vec2>& outline, float y0, float y1, engine::Color side,
                       engine::Color top);

// A cone standing on y0, its base `radius` wide and its tip at y1, with `segments` sides.
render::MeshData cone(int segments, float radius, float y0, float y1, engine::Color base, engine::Color tip);

// A conifer: a trunk and `tiers` stacked cones narrowing upwards, `height` tall overall;
// `tips` colours the top of each tier (snow, or the needles' own lighter green).
render::MeshData pine(float height, float radius, int tiers, int segments, engine::Color trunk,
                      engine::Color needles, engine::Color tips);

// A mound on the ground: a dome over an ellipse `size.x` by `size.z` across and `size.y` high,
// its outline wobbled by up to `wobble` of its radius (0: smooth), seeded. Snow banks, dunes,
// boulders.
render::MeshData mound(engine::Vec3 size, int segments, int rings, float wobble, unsigned seed,
                       engine::Color foot, engine::Color top);

// A closed length of a cross-section swept along the samples first, first + step, ... up to
// `last` of the line (indices past the end wrap round the closed line), placed `offset` metres
// to the side of the centre line. The cross-section is convex, in (outward, up) metres from
// the foot of the offset, outward being away from the centre line. Segment k takes
// colors[k / stripe % size].
render::MeshData sweep(const std::vector<Frame>& line, std::size_t first, std::size_t last, std::size_t step,
                       float offset, const std::vector<engine::Vec2>& section,
                       const std::vector<engine::Color>& colors, std::size_t stripe = 1);

}  // namespace scenes
