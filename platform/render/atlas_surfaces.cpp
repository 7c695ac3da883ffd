// The neutral tiles: ground, road and the materials of props, light grey detail around 0.8 for
// the material's colour to tint.
#include <algorithm>
#include <cmath>

#include "platform/render/atlas_noise.h"
#include "platform/render/atlas_paint.h"

namespace render {

using namespace paint;

namespace {

constexpr float kTau = 6.2831853f;

void asphalt(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    // Fine grain, a few larger patches of newer and older surface, and bright chips of stone.
    float grain = hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed);
    float patches = fbm(u, v, 3, 3, seed + 1);
    auto ramp = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    float patch = -0.07f * ramp((patches - 0.6f) * 12) + 0.04f * ramp((0.32f - patches) * 12);
    float wear = fbm(u, v, 8, 3, seed + 2) - 0.5f;
    float chip = grain > 0.985f ? 0.12f : 0;
    return grey(0.8f + (grain - 0.5f) * 0.16f + patch + wear * 0.12f + chip);
  });
}

void kerb(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    float grain = hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed);
    float dirt = fbm(u, v, 4, 3, seed + 1);
    return grey(0.88f + (grain - 0.5f) * 0.08f - dirt * 0.12f);
  });
}

void grass(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    float blades =
        hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size * 0.5f), seed);
    float clumps = fbm(u, v, 4, 4, seed + 1);
    float dry = fbm(u, v, 2, 3, seed + 2);
    float l = 0.62f + clumps * 0.3f + (blades - 0.5f) * 0.18f;
    // Drier patches lean yellow, lusher ones blue-green.
    float t = std::clamp((dry - 0.45f) * 2.5f, -1.0f, 1.0f);
    return Rgba{l * (1 + 0.12f * t), l, l * (1 - 0.15f * t), 0};
  });
}

void sand(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    // Wind ripples across the tile, bent by noise, over grains.
    float bend = fbm(u, v, 2, 3, seed) * 2.0f;
    float ripple = std::sin((v * 12 + bend) * kTau) * 0.5f + 0.5f;
    float grain =
        hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed + 1);
    float drift = fbm(u, v, 3, 3, seed + 2);
    return grey(0.75f + ripple * 0.05f + (grain - 0.5f) * 0.1f + (drift - 0.5f) * 0.12f);
  });
}

void snow(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    float drifts = fbm(u, v, 3, 4, seed);
    float sparkle =
        hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed + 1);
    float l = 0.86f + (drifts - 0.5f) * 0.12f + (sparkle > 0.992f ? 0.1f : 0);
    return Rgba{l * 0.97f, l * 0.98f, l, 0};
  });
}

void concrete(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    float grain = hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed);
    float stains = fbm(u, v, 4, 4, seed + 1);
    // The joints between 2 m sections show as dark lines.
    float joint = std::fmod(u * 2, 1.0f);
    float line = joint < 0.012f || joint > 0.988f ? 0.25f : 0;
    return grey(0.8f + (grain - 0.5f) * 0.08f + (stains - 0.5f) * 0.14f - line);
  });
}

void rock(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    // Strata across, broken up by cracks.
    float warp = fbm(u, v, 2, 3, seed) * 0.6f;
    float strata = std::sin((v * 6 + warp) * kTau) * 0.5f + 0.5f;
    float rough = fbm(u, v, 8, 4, seed + 1);
    float crack = std::fabs(fbm(u, v, 4, 2, seed + 2) - 0.5f) < 0.015f ? 0.2f : 0;
    return grey(0.62f + strata * 0.12f + rough * 0.2f - crack);
  });
}

void foliage(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    // Clumps of leaves, lit on top, dark in the gaps between them.
    float clumps = fbm(u, v, 6, 4, seed);
    float leaves =
        hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed + 1);
    float l = 0.45f + clumps * 0.55f + (leaves - 0.5f) * 0.15f;
    return Rgba{l * 0.95f, l, l * 0.9f, 0};
  });
}

void water(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    float waves = fbm(u, v, 4, 3, seed);
    float crest = std::sin((v * 10 + waves * 3) * kTau);
    float l = 0.72f + waves * 0.15f + (crest > 0.92f ? 0.14f : 0);
    return Rgba{l * 0.96f, l, l, 0};
  });
}

void roof_tiles(std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) {
    // Sixteen courses of overlapping tiles, each course offset by half a tile.
    const float rows = 16, cols = 12;
    const float row = std::floor(v * rows);
    const float shift = std::fmod(row, 2.0f) * 0.5f;
    const float col = std::floor(u * cols + shift);
    const float fy = v * rows - row;
    const float fx = u * cols + shift - col;
    const auto c = static_cast<std::uint32_t>(static_cast<int>(col) % static_cast<int>(cols));
    float shade = 0.62f + hash01(c, static_cast<std::uint32_t>(row), seed) * 0.2f;
    // Lighter at a tile's lower edge where it overlaps the one below, dark in the gaps.
    shade += (1 - fy) * 0.12f;
    if (fx < 0.06f || fy < 0.08f) shade -= 0.3f;
    return grey(shade + (fbm(u, v, 8, 2, seed + 1) - 0.5f) * 0.1f);
  });
}

}  // namespace

const std::vector<TilePainter>& tile_painters() {
  static const std::vector<TilePainter> kPainters = {
      // name, metres across, metres up, ground floor share
      {{"asphalt", 6, 6, 0}, asphalt},
      {{"kerb", 2, 2, 0}, kerb},
      {{"grass", 8, 8, 0}, grass},
      {{"sand", 8, 8, 0}, sand},
      {{"snow", 8, 8, 0}, snow},
      {{"concrete", 4, 2, 0}, concrete},
      {{"rock", 8, 8, 0}, rock},
      {{"foliage", 4, 4, 0}, foliage},
      {{"water", 12, 12, 0}, water},
      {{"roof_tiles", 4, 4, 0}, roof_tiles},
      {{"brick_terrace", 12, 12, 0.25f}, brick_terrace},
      {{"cream_stone", 12, 12, 0.25f}, cream_stone},
      {{"glass_tower", 12, 12, 0.25f}, glass_tower},
      {{"dusk_tower", 12, 12, 0.25f}, dusk_tower},
      {{"pastel_house", 12, 6, 0.5f}, pastel_house},
      {{"neon_magenta", 4, 2, 0}, neon_magenta},
      {{"neon_cyan", 4, 2, 0}, neon_cyan},
      {{"sign_board", 6, 3, 0}, sign_board},
      {{"crowd", 4, 2, 0}, crowd},
      {{"tyres", 2, 1, 0}, tyres},
  };
  return kPainters;
}

}  // namespace render
