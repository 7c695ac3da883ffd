/*
 * Builds the atlas pixels in memory. A painter's position in tile_painters() is both its tile's
 * number in lookups and its layer in the pixels, so reordering the painters renumbers the tiles.
 * paint_atlas paints the finest level, then derives each coarser one from the level before it. The
 * tile list and the game's atlas are built on first call and kept, so callers can hold the
 * references.
 */
#include "platform/render/atlas.h"

#include <stdexcept>
#include <string>

#include "platform/render/atlas_paint.h"

namespace render {

namespace {

constexpr std::uint32_t kGameSeed = 0x5eed1234u;

// Each level from the one above by averaging 2 x 2 texels; the tiles repeat, so their edges
// average like their middles.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& above, int size, int layers) {
  const int half = size / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * half * layers * 4);
  for (int l = 0; l < layers; ++l)
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) {
            return static_cast<int>(above[((static_cast<std::size_t>(l) * size + yy) * size + xx) * 4 + c]);
          };
          const int sum =
              at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1, and the largest, 1020, still
          // gives 255.
          out[((static_cast<std::size_t>(l) * half + y) * half + x) * 4 + c] =
              static_cast<std::uint8_t>((sum + 2) / 4);
        }
  return out;
}

}  // namespace

const std::vector<AtlasTile>& atlas_tiles() {
  static const std::vector<AtlasTile> kTiles = [] {
    std::vector<AtlasTile> t;
    for (const TilePainter& p : tile_painters()) t.push_back(p.tile);
    return t;
  }();
  return kTiles;
}

std::optional<int> find_atlas_tile(std::string_view name) {
  const auto& tiles = atlas_tiles();
  for (std::size_t i = 0; i < tiles.size(); ++i)
    if (name == tiles[i].name) return static_cast<int>(i);
  return std::nullopt;
}

std::uint8_t atlas_tile(std::string_view name) {
  // The cast keeps the number intact only up to 255, and 255 itself is kNoTile, so usable tiles
  // end at 254.
  if (auto i = find_atlas_tile(name)) return static_cast<std::uint8_t>(*i);
  std::string known;
  for (const AtlasTile& t : atlas_tiles()) known += (known.empty() ? "" : ", ") + std::string(t.name);
  throw std::out_of_range("no atlas tile named \"" + std::string(name) + "\" (the tiles: " + known + ")");
}

AtlasPixels paint_atlas(std::uint32_t seed) {
  const auto& painters = tile_painters();
  AtlasPixels a;
  a.size = kAtlasTileSize;
  a.layers = static_cast<int>(painters.size());
  const std::size_t tile_bytes = static_cast<std::size_t>(a.size) * a.size * 4;
  std::vector<std::uint8_t> top(tile_bytes * a.layers);
  // Unsigned arithmetic wraps, so any seed works, and adding the layer gives each tile a different
  // one.
  for (int l = 0; l < a.layers; ++l)
    painters[l].paint(top.data() + tile_bytes * l, a.size,
                      seed * 2654435761u + static_cast<std::uint32_t>(l));
  a.levels.push_back(std::move(top));
  // Here size belongs to the level being halved: 256 down to 2 makes eight passes, so nine levels.
  for (int size = a.size; size > 1; size /= 2) a.levels.push_back(halve(a.levels.back(), size, a.layers));
  return a;
}

const AtlasPixels& texture_atlas() {
  static const AtlasPixels kAtlas = paint_atlas(kGameSeed);
  return kAtlas;
}

}  // namespace render
