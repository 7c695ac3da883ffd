#pragma once
// The sky behind a view: a gradient from the horizon up to the zenith and down to a ground
// colour, with the sun's glow. Drawn as one quad whose pixels each work out their colour from
// the direction they look in: a software renderer shades pixels on all its threads, while it
// sets up triangles on one, so a finer mesh of coloured vertices would cost more.
#include <array>

#include "platform/engine/math.h"
#include "platform/render/views.h"

namespace render {

struct SkyColors {
  engine::Vec3 zenith{0.30f, 0.52f, 0.86f};
  engine::Vec3 horizon{0.74f, 0.84f, 0.94f};
  engine::Vec3 ground{0.34f, 0.36f, 0.32f};
};

struct SkyVertex {
  glm::vec2 ndc;           // -1..1 across the viewport
  engine::Vec3 direction;  // from the eye towards this corner of the far plane, not unit length
};

// The viewport's corners in triangle-strip order: bottom left, bottom right, top left, top
// right. An orthographic view looks the same way from every pixel.
std::array<SkyVertex, 4> sky_corners(const View& v);

}  // namespace render
