// Facades (four 3 m bays of windows, the bottom storey a ground floor), signs and the stand's
// crowd, in their own colours.
#include <cmath>

#include "platform/render/atlas_noise.h"
#include "platform/render/atlas_paint.h"

namespace render {

using namespace paint;

namespace {

enum class Wall { brick, stone, render_coat, curtain };
enum class Ground { shop, lobby, door };

struct Facade {
  int storeys;  // in the tile, the ground floor among them
  Wall wall;
  Ground ground;
  Rgba wall_colour, frame, glass, lit;
  float lit_share, blind_share, lit_glow;
  // The window within its bay, in shares of the bay's width and of the storey's height.
  float x0, x1, y0, y1;
};

constexpr int kBays = 4;

// The wall between windows, with its courses.
Rgba wall_at(const Facade& f, float u, float v, std::uint32_t seed, int size) {
  const float grain =
      hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed);
  const float weather = fbm(u, v, 4, 3, seed + 1) - 0.5f;
  float k = 1 + weather * 0.16f + (grain - 0.5f) * 0.08f;
  switch (f.wall) {
    case Wall::brick: {
      // 64 courses of 16 bricks, every other course offset by half a brick, each brick its own shade.
      const float row = std::floor(v * 64), shift = std::fmod(row, 2.0f) * 0.5f;
      const float col = std::floor(u * 16 + shift), fy = v * 64 - row, fx = u * 16 + shift - col;
      if (fy < 0.25f || fx < 0.08f) return mix(f.wall_colour, grey(0.78f), 0.55f) * k;
      const auto c = static_cast<std::uint32_t>(static_cast<int>(col) % 16);
      k *= 0.86f + 0.28f * hash01(c, static_cast<std::uint32_t>(row), seed + 2);
      break;
    }
    case Wall::stone: {
      const float row = std::floor(v * 24), shift = std::fmod(row, 2.0f) * 0.5f;
      const float fy = v * 24 - row, fx = std::fmod(u * 8 + shift, 1.0f);
      if (fy < 0.06f || fx < 0.02f) k *= 0.88f;
      break;
    }
    case Wall::render_coat:
      k = 1 + weather * 0.08f + (grain - 0.5f) * 0.04f;
      break;
    case Wall::curtain:
      break;
  }
  return f.wall_colour * k;
}

// Glass: a sky-like gradient up the pane, darker below, with a streak of reflection.
Rgba glass_at(const Facade& f, float fy, float fx, float shade) {
  const float streak = std::fabs(fx - fy * 0.6f - 0.2f) < 0.08f ? 0.08f : 0;
  return f.glass * (0.75f + 0.45f * fy + streak) * shade;
}

void paint_facade(const Facade& f, std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) -> Rgba {
    const float bx = u * kBays, sy = v * static_cast<float>(f.storeys);
    const int bay = static_cast<int>(bx), storey = static_cast<int>(sy);
    const float fx = bx - static_cast<float>(bay), fy = sy - static_cast<float>(storey);
    const auto b = static_cast<std::uint32_t>(bay), s = static_cast<std::uint32_t>(storey);
    const float pick = hash01(b, s, seed + 11), shade = 0.85f + 0.3f * hash01(b, s, seed + 12);
    Rgba wall = wall_at(f, u, v, seed, size);
    const float frame_w = 0.035f;

    if (storey == 0) {
      switch (f.ground) {
        case Ground::shop: {
          // A shop window under a coloured fascia, a door in every other bay.
          if (fy > 0.8f && fy < 0.96f) {
            const std::uint32_t pair = b / 2;
            const float hue = hash01(pair, 7, seed + 13);
            Rgba fascia = hue < 0.33f   ? Rgba{0.55f, 0.1f, 0.1f, 0}
                          : hue < 0.66f ? Rgba{0.1f, 0.25f, 0.2f, 0}
                                        : Rgba{0.12f, 0.14f, 0.3f, 0};
            return (fy < 0.82f || fy > 0.94f) ? f.frame : fascia;
          }
          if (fy > 0.06f && fy < 0.76f && fx > 0.05f && fx < 0.95f) {
            const bool door = bay % 2 == 1 && fx > 0.65f && fx < 0.9f;
            if (fx < 0.08f || fx > 0.92f || fy < 0.09f || fy > 0.73f || (door && (fx < 0.68f || fx > 0.87f)))
              return f.frame;
            if (door) return Rgba{0.15f, 0.1f, 0.07f, 0} * shade;
            // Lit from inside, with goods as darker blocks low in the window.
            Rgba in = mix(f.lit, grey(0.9f), 0.3f) * (0.8f + 0.2f * fy);
            if (fy < 0.35f && std::fmod(fx * 6, 1.0f) < 0.6f) in = in * 0.55f;
            in.a = f.lit_glow * 0.8f;
            return in;
          }
          return wall;
        }
        case Ground::lobby: {
          // Full-height glass between steel posts.
          if (fy > 0.9f) return f.frame * 0.8f;
          if (std::fmod(fx * 2, 1.0f) < 0.05f || fy < 0.04f) return f.frame;
          Rgba in = mix(f.glass, f.lit, 0.45f) * (0.9f + 0.15f * fy);
          in.a = f.lit_glow * 0.6f;
          return in;
        }
        case Ground::door:
          if (bay == 1 && fx > 0.3f && fx < 0.7f && fy < 0.8f) {
            if (fx < 0.34f || fx > 0.66f || fy > 0.76f) return f.frame;
            const float hue = hash01(b, 3, seed + 14);
            return (hue < 0.5f ? Rgba{0.55f, 0.12f, 0.1f, 0} : Rgba{0.1f, 0.2f, 0.4f, 0}) *
                   (0.8f + 0.2f * fy);
          }
          break;
      }
    }

    if (f.wall == Wall::curtain) {
      // Glass from floor to floor, split by thin mullions, a dark spandrel at each floor.
      if (fy < 0.16f) return f.wall_colour * (0.9f + 0.1f * fy / 0.16f);
      if (std::fmod(fx * 2, 1.0f) < 0.04f || fy < 0.19f) return f.frame;
      if (pick < f.lit_share) {
        Rgba in = f.lit * (0.8f + 0.3f * shade - 0.2f * fy);
        // Some lit floors show the ceiling's lights as a bright band.
        if (fy > 0.86f) in = in * 1.2f;
        in.a = f.lit_glow;
        return in;
      }
      return glass_at(f, (fy - 0.19f) / 0.81f, fx, shade);
    }

    if (fx < f.x0 || fx > f.x1 || fy < f.y0 || fy > f.y1) {
      // A sill under each window.
      if (fy < f.y0 && fy > f.y0 - 0.05f && fx > f.x0 - 0.03f && fx < f.x1 + 0.03f)
        return mix(f.frame, wall, 0.4f);
      return wall;
    }
    const float wx = (fx - f.x0) / (f.x1 - f.x0), wy = (fy - f.y0) / (f.y1 - f.y0);
    const float fw = frame_w / (f.x1 - f.x0), fh = frame_w / (f.y1 - f.y0);
    // The frame, a mullion down the middle and a transom two thirds up.
    if (wx < fw || wx > 1 - fw || wy < fh || wy > 1 - fh) return f.frame;
    if (std::fabs(wx - 0.5f) < fw * 0.5f || std::fabs(wy - 0.68f) < fh * 0.5f) return f.frame;
    if (pick < f.lit_share) {
      Rgba in = f.lit * (0.75f + 0.25f * shade + 0.1f * wy);
      in.a = f.lit_glow;
      return in;
    }
    if (pick > 1 - f.blind_share) {
      // A blind drawn part of the way down.
      const float drawn = 1 - 0.6f * hash01(b, s, seed + 15);
      if (wy > drawn) return Rgba{0.86f, 0.8f, 0.66f, 0} * (0.9f + 0.1f * wy) * shade;
    }
    return glass_at(f, wy, wx, shade);
  });
}

// Neon: a tube along the sign's border and glyph-like strokes, glowing, on a dark panel with a halo.
void paint_neon(Rgba tube, std::uint8_t* out, int size, std::uint32_t seed) {
  Canvas(out, size).fill([&](float u, float v) -> Rgba {
    // The tile is twice as wide as tall: work in a 2 x 1 frame.
    const float x = u * 2, y = v;
    float d =
        std::min({std::fabs(x - 0.08f), std::fabs(x - 1.92f), std::fabs(y - 0.12f), std::fabs(y - 0.88f)});
    const bool in_border = x > 0.06f && x < 1.94f && y > 0.1f && y < 0.9f;
    if (!in_border) d = 1;
    // Eight glyphs, each a few strokes from a small grid.
    const float gx = (x - 0.2f) / 1.6f * 8;
    if (gx >= 0 && gx < 8 && y > 0.3f && y < 0.7f) {
      const int g = static_cast<int>(gx);
      const float lx = gx - static_cast<float>(g), ly = (y - 0.3f) / 0.4f;
      const std::uint32_t bits = hash(static_cast<std::uint32_t>(g), 1, seed);
      const float strokes[5] = {std::fabs(lx - 0.2f), std::fabs(lx - 0.8f), std::fabs(ly - 0.05f) * 0.4f,
                                std::fabs(ly - 0.5f) * 0.4f, std::fabs(ly - 0.95f) * 0.4f};
      for (int k = 0; k < 5; ++k)
        if (bits & (1u << k)) d = std::min(d, strokes[k] * 0.2f);
    }
    if (d < 0.015f)
      return Rgba{std::min(1.0f, tube.r + 0.4f), std::min(1.0f, tube.g + 0.4f), std::min(1.0f, tube.b + 0.4f),
                  1};
    const float halo = std::exp(-d * 40);
    Rgba panel = grey(0.06f);
    return Rgba{panel.r + tube.r * halo * 0.7f, panel.g + tube.g * halo * 0.7f,
                panel.b + tube.b * halo * 0.7f, halo * 0.8f};
  });
}

}  // namespace

void brick_terrace(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_facade({4,
                Wall::brick,
                Ground::door,
                {0.62f, 0.3f, 0.22f, 0},
                {0.92f, 0.9f, 0.84f, 0},
                {0.22f, 0.27f, 0.32f, 0},
                {1.0f, 0.82f, 0.52f, 0},
                0.18f,
                0.3f,
                0.25f,
                0.28f,
                0.72f,
                0.2f,
                0.82f},
               out, size, seed);
}

void cream_stone(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_facade({4,
                Wall::stone,
                Ground::shop,
                {0.86f, 0.8f, 0.66f, 0},
                {0.3f, 0.3f, 0.3f, 0},
                {0.2f, 0.25f, 0.3f, 0},
                {1.0f, 0.86f, 0.6f, 0},
                0.2f,
                0.25f,
                0.3f,
                0.22f,
                0.78f,
                0.18f,
                0.86f},
               out, size, seed);
}

void glass_tower(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_facade({4,
                Wall::curtain,
                Ground::lobby,
                {0.2f, 0.24f, 0.27f, 0},
                {0.55f, 0.6f, 0.62f, 0},
                {0.3f, 0.52f, 0.55f, 0},
                {0.95f, 0.9f, 0.75f, 0},
                0.12f,
                0,
                0.3f,
                0,
                1,
                0,
                1},
               out, size, seed);
}

void dusk_tower(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_facade({4,
                Wall::curtain,
                Ground::lobby,
                {0.1f, 0.1f, 0.14f, 0},
                {0.25f, 0.27f, 0.32f, 0},
                {0.12f, 0.16f, 0.28f, 0},
                {1.0f, 0.8f, 0.5f, 0},
                0.55f,
                0,
                1,
                0,
                1,
                0,
                1},
               out, size, seed);
}

void pastel_house(std::uint8_t* out, int size, std::uint32_t seed) {
  // White render for the material to tint, white frames; two storeys in the tile.
  paint_facade({2,
                Wall::render_coat,
                Ground::door,
                {0.96f, 0.95f, 0.93f, 0},
                {1, 1, 1, 0},
                {0.2f, 0.3f, 0.38f, 0},
                {1.0f, 0.85f, 0.6f, 0},
                0.1f,
                0.35f,
                0.2f,
                0.25f,
                0.75f,
                0.25f,
                0.8f},
               out, size, seed);
}

void neon_magenta(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_neon({1.0f, 0.15f, 0.75f, 0}, out, size, seed);
}

void neon_cyan(std::uint8_t* out, int size, std::uint32_t seed) {
  paint_neon({0.1f, 0.9f, 1.0f, 0}, out, size, seed);
}

void sign_board(std::uint8_t* out, int size, std::uint32_t seed) {
  // A billboard: a white board in a dark frame, a coloured band and a round emblem.
  const float hue = hash01(1, 2, seed);
  const Rgba band = hue < 0.5f ? Rgba{0.85f, 0.15f, 0.12f, 0} : Rgba{0.1f, 0.35f, 0.75f, 0};
  Canvas(out, size).fill([&](float u, float v) -> Rgba {
    const float x = u * 2, y = v;
    if (x < 0.04f || x > 1.96f || y < 0.06f || y > 0.94f) return grey(0.15f);
    const float dx = x - 0.45f, dy = y - 0.5f;
    if (dx * dx + dy * dy < 0.09f) return dx * dx + dy * dy < 0.05f ? grey(0.95f) : band;
    if (y > 0.3f && y < 0.42f && x > 0.9f) return band;
    if (y > 0.55f && y < 0.7f && x > 0.9f && x < 1.8f && std::fmod(x * 10, 1.0f) < 0.75f) return grey(0.2f);
    return grey(0.93f - 0.05f * fbm(u, v, 4, 2, seed));
  });
}

void crowd(std::uint8_t* out, int size, std::uint32_t seed) {
  // Eight rows of spectators on dark steps, each a head over a shirt of a random colour.
  Canvas(out, size).fill([&](float u, float v) -> Rgba {
    const float rows = 8, cols = 16;
    const float ry = v * rows, cx = u * cols;
    const auto row = static_cast<std::uint32_t>(ry), col = static_cast<std::uint32_t>(cx);
    const float fy = ry - std::floor(ry), fx = cx - std::floor(cx);
    if (fy < 0.12f) return grey(0.32f);  // the step's edge
    const float jitter = hash01(col, row, seed) * 0.2f - 0.1f;
    const float hx = fx - 0.5f - jitter, hy = fy - 0.78f;
    if (hx * hx * 4 + hy * hy * 9 < 0.04f) {
      const float skin = hash01(col, row, seed + 1);
      return Rgba{0.45f + skin * 0.45f, 0.32f + skin * 0.35f, 0.22f + skin * 0.28f, 0};
    }
    if (std::fabs(hx) < 0.32f && fy > 0.18f && fy < 0.64f) {
      const std::uint32_t h = hash(col, row, seed + 2);
      return Rgba{static_cast<float>(h & 255) / 255, static_cast<float>((h >> 8) & 255) / 255,
                  static_cast<float>((h >> 16) & 255) / 255, 0} *
             0.9f;
    }
    return grey(0.16f);
  });
}

void tyres(std::uint8_t* out, int size, std::uint32_t seed) {
  // Stacks seen face on: four tyres across and two up, a dark hole in each, a painted band on
  // every other one.
  Canvas(out, size).fill([&](float u, float v) -> Rgba {
    const float cx = u * 4, cy = v * 2;
    const auto col = static_cast<std::uint32_t>(cx), row = static_cast<std::uint32_t>(cy);
    const float dx = cx - std::floor(cx) - 0.5f, dy = (cy - std::floor(cy) - 0.5f);
    const float r = std::sqrt(dx * dx + dy * dy);
    const float grain =
        hash01(static_cast<std::uint32_t>(u * size), static_cast<std::uint32_t>(v * size), seed);
    if (r > 0.49f) return grey(0.03f);
    if (r < 0.2f) return grey(0.02f);
    const bool painted = (col + row) % 2 == 0;
    if (painted && r > 0.38f && r < 0.45f) return grey(0.9f);
    // The sidewall catches the light on its upper side.
    return grey(0.07f + 0.05f * (dy + 0.5f) + grain * 0.03f);
  });
}

}  // namespace render
