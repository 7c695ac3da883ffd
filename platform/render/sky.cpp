/*
 * Prepares on the CPU what drawing the sky needs: colours, a cloud texture and the direction seen
 * at each viewport corner. sky_colors turns the component's settings into plain values.
 * cloud_noise and sky_corners depend neither on it nor on each other, and the painted image is the
 * only state kept between calls.
 */
#include "platform/render/sky.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/render/atlas_noise.h"

namespace render {

ENGINE_REFLECT(Sky) {
  t.field("zenith", &Sky::zenith)
      .field("horizon", &Sky::horizon)
      .field("ground", &Sky::ground)
      .field("clouds", &Sky::clouds)
      .field("cloudCover", &Sky::cloudCover)
      .field("haze", &Sky::haze);
}

SkyColors sky_colors(const Sky& sky) {
  auto rgb = [](const engine::Color& c) { return engine::Vec3(c.r, c.g, c.b); };
  SkyColors s;
  s.zenith = rgb(sky.zenith);
  s.horizon = rgb(sky.horizon);
  s.ground = rgb(sky.ground);
  s.clouds = rgb(sky.clouds);
  s.cloud_cover = std::clamp(sky.cloudCover, 0.0f, 1.0f);
  // std::max would let a NaN through, so a haze that is not finite becomes 1; a haze of -2 becomes
  // 0.
  s.haze = std::isfinite(sky.haze) ? std::max(sky.haze, 0.0f) : 1.0f;
  return s;
}

const Image& cloud_noise() {
  static const Image kNoise = [] {
    constexpr int kSize = 256;
    Image img;
    img.width = img.height = kSize;
    img.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
        std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
        // Broad banks of cloud, and finer puffs to break their edges.
        const float broad = paint::fbm(u, v, 4, 5, 71), fine = paint::fbm(u, v, 8, 4, 72);
        p[0] = static_cast<std::uint8_t>(std::clamp(broad, 0.0f, 1.0f) * 255);
        p[1] = static_cast<std::uint8_t>(std::clamp(fine, 0.0f, 1.0f) * 255);
        p[2] = 0;
        p[3] = 255;
      }
    return img;
  }();
  return kNoise;
}

std::array<SkyVertex, 4> sky_corners(const View& v) {
  std::array<SkyVertex, 4> corners{{{{-1, -1}, {}}, {{1, -1}, {}}, {{-1, 1}, {}}, {{1, 1}, {}}}};
  const glm::mat4 inverse = glm::inverse(v.projection * v.view);
  for (SkyVertex& c : corners) {
    if (v.orthographic) {
      c.direction = v.forward;
      continue;
    }
    // Dividing by w brings the far plane's corner back into the world. All four corners lie on one
    // plane, so blending them linearly across the quad gives exact directions; normalising them
    // here would bend those in between.
    const glm::vec4 far = inverse * glm::vec4(c.ndc, 1, 1);
    c.direction = engine::Vec3(far) / far.w - v.eye;
  }
  return corners;
}

}  // namespace render
