#pragma once
// The sky behind a view: a gradient from the horizon up to the zenith and down to a ground
// colour, with the sun's glow. Worked out here at the corners of a grid over the viewport and
// interpolated across it: the gradient is smooth enough that the cells cannot be seen, and a
// software renderer draws a few hundred coloured vertices far faster than it shades a
// direction per pixel or per unshared vertex.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/scene_content.h"
#include "platform/render/views.h"

namespace render {

struct SkyColors {
  engine::Vec3 zenith{0.30f, 0.52f, 0.86f};
  engine::Vec3 horizon{0.74f, 0.84f, 0.94f};
  engine::Vec3 ground{0.34f, 0.36f, 0.32f};
};

// Seen along `dir` (a unit vector; y is up).
engine::Vec3 sky_color(const SkyColors& colors, const Sun& sun, engine::Vec3 dir);

struct SkyVertex {
  glm::vec2 ndc;  // -1..1 across the viewport
  engine::Vec3 color;
};

// Square-ish cells on a wide screen, small enough that the sun's glow shows no facets.
constexpr int kSkyColumns = 32, kSkyRows = 18;

// (kSkyColumns + 1) x (kSkyRows + 1) corners, a row at a time from the bottom. An orthographic
// view looks along one direction, so its sky is one colour (every corner the same).
void sky_grid(const View& v, const SkyColors& colors, const Sun& sun, std::vector<SkyVertex>* out);
// Two triangles per cell of that grid.
std::vector<std::uint32_t> sky_grid_indices();

}  // namespace render
