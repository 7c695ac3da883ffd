#pragma once
// The painters behind the atlas's tiles: each fills one tile of kAtlasTileSize texels square,
// seamless across its edges, from a seed.
#include <cstdint>
#include <vector>

#include "platform/render/atlas.h"

namespace render {

struct TilePainter {
  AtlasTile tile;
  // Writes size x size RGBA texels, rows from v = 0 up.
  void (*paint)(std::uint8_t* rgba, int size, std::uint32_t seed);
};

const std::vector<TilePainter>& tile_painters();

// Facades, signs and the stand's crowd (atlas_facades.cpp).
void brick_terrace(std::uint8_t* rgba, int size, std::uint32_t seed);
void cream_stone(std::uint8_t* rgba, int size, std::uint32_t seed);
void glass_tower(std::uint8_t* rgba, int size, std::uint32_t seed);
void dusk_tower(std::uint8_t* rgba, int size, std::uint32_t seed);
void pastel_house(std::uint8_t* rgba, int size, std::uint32_t seed);
void neon_magenta(std::uint8_t* rgba, int size, std::uint32_t seed);
void neon_cyan(std::uint8_t* rgba, int size, std::uint32_t seed);
void sign_board(std::uint8_t* rgba, int size, std::uint32_t seed);
void crowd(std::uint8_t* rgba, int size, std::uint32_t seed);
void tyres(std::uint8_t* rgba, int size, std::uint32_t seed);

}  // namespace render
