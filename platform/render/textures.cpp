/*
 * Paints the built-in pictures in memory and hands out pointers to them by name.
 */
#include "platform/render/textures.h"

#include <cmath>

namespace render {

namespace {

Image arrows() {
  constexpr int kSize = 64;
  Image img;
  img.width = img.height = kSize;
  img.rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kSize, v = (static_cast<float>(y) + 0.5f) / kSize;
      // The chevron's front edge runs from its tip at (0.5, 0.8) back to v = 0.4 at the sides.
      const float across = std::fabs(u - 0.5f);
      const float front = 0.8f - across;
      // At the centre column the band covers v from 0.5 to 0.8; at across = 0.3 it has slid back
      // to 0.2 to 0.5.
      const bool inside = across < 0.4f && v < front && v > front - 0.3f;
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = inside ? 255 : 0;
    }
  return img;
}

}  // namespace

const Image* builtin_texture(std::string_view name) {
  // Built on the first call, whatever the name, and kept until the program ends, so returned
  // pointers stay valid.
  static const Image kArrows = arrows();
  if (name == "arrows") return &kArrows;
  return nullptr;
}

}  // namespace render
