#pragma once
// The sky behind a view: a gradient from the horizon up to the zenith and down to a ground
// colour, clouds, the sun's disc and its glow. Drawn as one quad whose pixels each work out
// their colour from the direction they look in: a software renderer shades pixels on all its
// threads, while it sets up triangles on one, so a finer mesh of coloured vertices would cost
// more. The clouds are a noise texture painted once, looked up once or twice a pixel (by the
// quality) on a plane overhead and scrolled slowly with the game's time. Distance fog fades
// into the horizon colour, so far things sink into the sky.
#include <array>
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/image.h"
#include "platform/render/views.h"

namespace render {

struct SkyColors {
  engine::Vec3 zenith{0.30f, 0.52f, 0.86f};
  engine::Vec3 horizon{0.74f, 0.84f, 0.94f};
  engine::Vec3 ground{0.34f, 0.36f, 0.32f};
  engine::Vec3 clouds{0.96f, 0.96f, 0.98f};
  float cloud_cover = 0;  // 0 a clear sky to 1 overcast
  float haze = 1;         // times the usual density of the distance fog
};

// A scene's sky; without one, SkyColors' clear blue. The first enabled one on an active object counts.
class Sky : public engine::Component {
  ENGINE_COMPONENT(Sky)
  engine::Color zenith{0.30f, 0.52f, 0.86f, 1};
  engine::Color horizon{0.74f, 0.84f, 0.94f, 1};
  engine::Color ground{0.34f, 0.36f, 0.32f, 1};  // below the horizon, where no mesh is
  engine::Color clouds{0.96f, 0.96f, 0.98f, 1};
  float cloudCover = 0.3f;
  float haze = 1;
};

SkyColors sky_colors(const Sky& sky);

// The clouds' noise: two channels of different grain, repeating across the picture; the same
// every time.
const Image& cloud_noise();

struct SkyVertex {
  glm::vec2 ndc;           // -1..1 across the viewport
  engine::Vec3 direction;  // from the eye towards this corner of the far plane, not unit length
};

// The viewport's corners in triangle-strip order: bottom left, bottom right, top left, top
// right. An orthographic view looks the same way from every pixel.
std::array<SkyVertex, 4> sky_corners(const View& v);

}  // namespace render
