#include "platform/render/sky.h"

#include <algorithm>
#include <cmath>

namespace render {

engine::Vec3 sky_color(const SkyColors& colors, const Sun& sun, engine::Vec3 dir) {
  engine::Vec3 c;
  if (dir.y >= 0)
    c = glm::mix(colors.horizon, colors.zenith, std::sqrt(dir.y));
  else
    c = glm::mix(colors.horizon, colors.ground, std::pow(std::min(-dir.y * 6.0f, 1.0f), 0.6f));
  const float toward_sun = std::max(glm::dot(dir, -sun.direction), 0.0f);
  return c + sun.color * (std::pow(toward_sun, 48.0f) * 0.35f + std::pow(toward_sun, 8.0f) * 0.1f);
}

void sky_grid(const View& v, const SkyColors& colors, const Sun& sun, std::vector<SkyVertex>* out) {
  out->clear();
  out->reserve(static_cast<std::size_t>((kSkyColumns + 1) * (kSkyRows + 1)));
  const glm::mat4 inverse = glm::inverse(v.projection * v.view);
  const engine::Vec3 flat = sky_color(colors, sun, v.forward);
  for (int row = 0; row <= kSkyRows; ++row)
    for (int col = 0; col <= kSkyColumns; ++col) {
      const glm::vec2 ndc(2.0f * static_cast<float>(col) / kSkyColumns - 1,
                          2.0f * static_cast<float>(row) / kSkyRows - 1);
      if (v.orthographic) {
        out->push_back({ndc, flat});
        continue;
      }
      const glm::vec4 far = inverse * glm::vec4(ndc, 1, 1);
      engine::Vec3 dir = engine::Vec3(far) / far.w - v.eye;
      const float len = glm::length(dir);
      dir = len > 1e-6f ? dir / len : v.forward;
      out->push_back({ndc, sky_color(colors, sun, dir)});
    }
}

std::vector<std::uint32_t> sky_grid_indices() {
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(kSkyColumns * kSkyRows * 6));
  const auto stride = static_cast<std::uint32_t>(kSkyColumns + 1);
  for (std::uint32_t row = 0; row < kSkyRows; ++row)
    for (std::uint32_t col = 0; col < kSkyColumns; ++col) {
      const std::uint32_t a = row * stride + col, b = a + 1, c = a + stride, d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  return indices;
}

}  // namespace render
