#pragma once
// What the tile painters share: a hash, value noise that repeats across a tile, and a canvas of
// float colours written out as bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render::paint {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba operator*(Rgba c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
inline Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba grey(float v, float glow = 0) {
  return {v, v, v, glow};
}

inline std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}
inline float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f;
}

// Value noise over a lattice `period` cells across that wraps, at (u, v) in 0..1 of the tile.
inline float noise(float u, float v, int period, std::uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  auto wrap = [&](float c) {
    const int i = static_cast<int>(c) % period;
    return static_cast<std::uint32_t>(i < 0 ? i + period : i);
  };
  const std::uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed), c = hash01(x0, y1, seed),
              d = hash01(x1, y1, seed);
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Octaves from `period` cells up, each twice as fine and half as strong: about 0..1.
inline float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += noise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 977u) * amp;
    total += amp;
    amp *= 0.5f;
  }
  return sum / total;
}

class Canvas {
 public:
  Canvas(std::uint8_t* out, int size) : out_(out), size_(size) {}
  int size() const { return size_; }
  void set(int x, int y, Rgba c) {
    std::uint8_t* p = out_ + (static_cast<std::size_t>(y) * size_ + x) * 4;
    const float ch[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i)
      p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(ch[i], 0.0f, 1.0f) * 255));
  }
  // Calls f(u, v) for the centre of every texel, u and v in 0..1.
  template <class F>
  void fill(F f) {
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x)
        set(x, y, f((static_cast<float>(x) + 0.5f) / size_, (static_cast<float>(y) + 0.5f) / size_));
  }

 private:
  std::uint8_t* out_;
  int size_;
};

}  // namespace render::paint
