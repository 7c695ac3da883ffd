#pragma once
// The texture atlas: named tiles painted by code once per process, all the same size, each a
// layer of one array texture with a full mip chain, so any mix of tiles is one texture bind and
// a merged mesh can carry several of them.
//
// A material names a tile and the renderer lays it over the surfaces in world metres:
//
//   r.atlasTile = "brick_terrace";  // MeshRenderer: a tile by name (atlas_tiles() lists them)
//   r.atlasScale = 1;               // MeshRenderer: times the tile's own size in metres
//   mesh.tiles[i] = atlas_tile("concrete");  // MeshData, optional: a tile per vertex, over the
//                                            // material's (kNoTile keeps the material's)
//
// On a face whose normal is mostly up or down (ground, roofs) u runs along world x and v along
// world z; on a wall u runs horizontally along the wall and v straight up. Both count in metres
// from the object's origin corner: the corner at local (-0.5, -0.5, -0.5) of a unit shape (the
// foot of a box), the local origin of a mesh (the ground, for meshes built in world
// coordinates). So a box whose width is a whole number of 3 m bays shows whole windows from
// corner to corner and its ground floor stands at its foot. Curved surfaces get no sensible
// wall coordinates: give tiles to flat faces.
//
// Facade tiles are four 3 m bays across and their bottom row of storeys is a ground floor
// (`repeat_from`): up a wall the storeys above it repeat and the ground floor does not.
// A tile's colour multiplies the material's and the vertex colours: leave those white for a
// tile's own colours, or tint the neutral tiles (ground, asphalt, concrete, rock), which are
// light grey detail around 0.8. A texel's alpha is glow: lit windows and neon show their own
// colour whatever the light. Walls textured from the atlas darken towards their foot where they
// meet the ground, for the light the ground and the neighbours hide there.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

struct AtlasTile {
  const char* name;
  float width, height;  // metres one repeat covers
  float repeat_from;    // share of the height at the bottom that does not repeat (a ground floor)
};

constexpr int kAtlasTileSize = 256;  // texels across a tile at the finest level
constexpr std::uint8_t kNoTile = 255;

// The tiles in layer order.
const std::vector<AtlasTile>& atlas_tiles();
std::optional<int> find_atlas_tile(std::string_view name);
// Throws std::out_of_range naming the tile and the known ones: for builders, which should fail
// loudly on a misspelt name.
std::uint8_t atlas_tile(std::string_view name);

// RGBA texels, rows from v = 0 up. levels[k] holds every layer at kAtlasTileSize >> k texels
// across, layer after layer, down to 1 x 1.
struct AtlasPixels {
  int size = 0;
  int layers = 0;
  std::vector<std::vector<std::uint8_t>> levels;
};

// The same seed paints the same bytes.
AtlasPixels paint_atlas(std::uint32_t seed);
// Painted on first use with the game's seed, then kept.
const AtlasPixels& texture_atlas();

}  // namespace render
