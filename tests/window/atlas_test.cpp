// The texture atlas: painted the same for a seed, complete down to its last mip level, seamless
// where its tiles repeat, and looked up by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/render/atlas.h"

namespace {

std::uint64_t fnv(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::uint64_t hash_all(const render::AtlasPixels& a) {
  std::uint64_t h = 0;
  for (const auto& level : a.levels) h = h * 31 + fnv(level);
  return h;
}

float luminance(const render::AtlasPixels& a, int level, int layer, int x, int y) {
  const int s = a.size >> level;
  const std::uint8_t* p = &a.levels[level][((static_cast<std::size_t>(layer) * s + y) * s + x) * 4];
  return (p[0] + p[1] + p[2]) / 3.0f;
}

TEST(Atlas, TheSameSeedPaintsTheSameBytesAndAnotherSeedOthers) {
  const render::AtlasPixels a = render::paint_atlas(7), b = render::paint_atlas(7),
                            c = render::paint_atlas(8);
  EXPECT_EQ(hash_all(a), hash_all(b));
  EXPECT_NE(hash_all(a), hash_all(c));
  // The game's own atlas is painted once.
  EXPECT_EQ(&render::texture_atlas(), &render::texture_atlas());
}

TEST(Atlas, EveryTileHasItsWholeMipChainAveragingTheLevelAbove) {
  const render::AtlasPixels& a = render::texture_atlas();
  ASSERT_EQ(a.size, render::kAtlasTileSize);
  ASSERT_EQ(a.layers, static_cast<int>(render::atlas_tiles().size()));
  const int levels = static_cast<int>(std::log2(a.size)) + 1;
  ASSERT_EQ(static_cast<int>(a.levels.size()), levels);
  for (int k = 0; k < levels; ++k)
    EXPECT_EQ(a.levels[k].size(), static_cast<std::size_t>(a.size >> k) * (a.size >> k) * a.layers * 4) << k;
  // The 1 x 1 level of each tile is that tile's mean colour, not a neighbour's.
  for (int l = 0; l < a.layers; ++l) {
    double sum = 0;
    for (int y = 0; y < a.size; ++y)
      for (int x = 0; x < a.size; ++x) sum += luminance(a, 0, l, x, y);
    EXPECT_NEAR(luminance(a, levels - 1, l, 0, 0), sum / (a.size * a.size), 2.0)
        << render::atlas_tiles()[l].name;
  }
}

TEST(Atlas, TilesRepeatWithoutASeam) {
  // Across the wrap, from the last column to the first (and the last row to the first), a tile
  // changes no more than between neighbours inside it.
  const render::AtlasPixels& a = render::texture_atlas();
  const int s = a.size;
  for (int l = 0; l < a.layers; ++l) {
    double inside = 0, across = 0, inside_rows = 0, across_rows = 0;
    for (int i = 0; i < s; ++i) {
      inside += std::fabs(luminance(a, 0, l, s / 2, i) - luminance(a, 0, l, s / 2 - 1, i));
      across += std::fabs(luminance(a, 0, l, 0, i) - luminance(a, 0, l, s - 1, i));
      inside_rows += std::fabs(luminance(a, 0, l, i, s / 2) - luminance(a, 0, l, i, s / 2 - 1));
      across_rows += std::fabs(luminance(a, 0, l, i, 0) - luminance(a, 0, l, i, s - 1));
    }
    const char* name = render::atlas_tiles()[l].name;
    // Facades change abruptly at their frames, so allow a margin over the inside's change.
    EXPECT_LE(across, inside * 2.5 + s * 2.0) << name;
    if (render::atlas_tiles()[l].repeat_from == 0) {
      EXPECT_LE(across_rows, inside_rows * 2.5 + s * 2.0) << name;
    }
  }
}

TEST(Atlas, TilesAreFoundByNameAndAnUnknownNameSaysWhatIsKnown) {
  std::set<std::string> names;
  for (const render::AtlasTile& t : render::atlas_tiles()) {
    EXPECT_TRUE(names.insert(t.name).second) << "two tiles named " << t.name;
    EXPECT_GT(t.width, 0) << t.name;
    EXPECT_GT(t.height, 0) << t.name;
    EXPECT_GE(t.repeat_from, 0) << t.name;
    EXPECT_LT(t.repeat_from, 1) << t.name;
  }
  for (const char* name : {"asphalt", "grass", "sand", "snow", "kerb", "concrete", "brick_terrace",
                           "cream_stone", "glass_tower", "pastel_house", "dusk_tower", "neon_magenta"}) {
    ASSERT_TRUE(render::find_atlas_tile(name)) << name;
    const int layer = *render::find_atlas_tile(name);
    EXPECT_EQ(render::atlas_tiles()[layer].name, std::string(name));
    EXPECT_EQ(render::atlas_tile(name), layer);
  }
  EXPECT_FALSE(render::find_atlas_tile("asfalt"));
  EXPECT_FALSE(render::find_atlas_tile(""));
  try {
    render::atlas_tile("asfalt");
    FAIL() << "an unknown tile was found";
  } catch (const std::out_of_range& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"asfalt\""), std::string::npos) << what;
    EXPECT_NE(what.find("asphalt"), std::string::npos) << what;
  }
}

}  // namespace
