// Cape Town: low white and pastel houses with flat roofs behind garden walls, palms along the
// road, the sea on one side and a flat-topped mountain of ochre rock behind the city.
#include <cmath>

#include "platform/render/atlas.h"
#include "platform/render/mesh.h"
#include "scenes/building_kit.h"
#include "scenes/environments.h"
#include "scenes/kit.h"

namespace scenes {

namespace {

// Brighter than they show: the rendered walls are a little grey.
const Color kPastels[] = {{1.10f, 1.10f, 1.08f, 1}, {1.15f, 0.72f, 0.74f, 1}, {1.15f, 0.98f, 0.50f, 1},
                          {0.60f, 1.05f, 0.80f, 1}, {0.58f, 0.86f, 1.15f, 1}, {0.92f, 0.76f, 1.12f, 1},
                          {1.18f, 0.74f, 0.46f, 1}, {1.10f, 1.10f, 1.06f, 1}};
const Color kWhite{0.95f, 0.95f, 0.93f, 1};
const Color kTerracotta{0.72f, 0.36f, 0.24f, 1};
const Color kTrunk{0.50f, 0.42f, 0.32f, 1};
const Color kFrond{0.22f, 0.52f, 0.22f, 1};
const Color kPaving{0.78f, 0.74f, 0.66f, 1};
// Deeper than it shows: the haze at that distance pales it.
const Color kRock{0.92f, 0.50f, 0.20f, 1};
const Color kScrub{0.38f, 0.44f, 0.18f, 1};

struct Tiles {
  std::uint8_t house = render::atlas_tile("pastel_house");
  std::uint8_t concrete = render::atlas_tile("concrete");
  std::uint8_t roof = render::atlas_tile("roof_tiles");
  std::uint8_t foliage = render::atlas_tile("foliage");
  std::uint8_t rock = render::atlas_tile("rock");
};

// A palm: a leaning trunk and a crown of fronds drooping from its top.
void palm(StretchMeshes& into, const Tiles& t, const glm::mat4& f, Vec3 at, std::mt19937& rng) {
  const float height = uniform(rng, 7, 11), lean = uniform(rng, -8, 8);
  const glm::mat4 base = glm::rotate(moved(f, at, uniform(rng, 0, 360)), glm::radians(lean), Vec3(1, 0, 0));
  for (render::MeshData* m : {&into.near, &into.far}) {
    const bool near = m == &into.near;
    add_post(*m, base, 0.32f, 0.22f, height, near ? 6 : 4, on_tile(kTrunk));
    tile_rest(*m, t.concrete, t.concrete);
    const Vec3 top(0, height, 0);
    const int fronds = near ? 8 : 4;
    for (int k = 0; k < fronds; ++k) {
      const float a =
          6.2831853f * (static_cast<float>(k) + uniform(rng, -0.2f, 0.2f)) / static_cast<float>(fronds);
      const Vec3 out(std::cos(a), 0, std::sin(a));
      const Vec3 mid = top + out * 2.2f + Vec3(0, 0.6f, 0), tip = top + out * 4.2f + Vec3(0, -1.2f, 0);
      add_beam(*m, base, top, mid, 0.9f, 0.12f, on_tile(kFrond));
      if (near) add_beam(*m, base, mid, tip, 0.7f, 0.1f, on_tile(shade(kFrond, 0.85f)));
    }
    tile_rest(*m, t.foliage, t.foliage);
  }
}

// A house of one or two storeys, its walls rendered in a pastel, a flat roof behind a parapet
// or a low tiled roof, a white garden wall before it.
void house(const Lot& lot, const Tiles& t, const glm::mat4& frame, StretchMeshes& into, std::mt19937& rng) {
  const float gap = 1.5f;
  const float w = lot.width - gap, d = lot.depth;
  const glm::mat4 f = on_bays(frame, -w / 2);
  const int storeys = uniform(rng) < 0.6f ? 1 : 2;
  const float wall = storeys * kStorey;
  const Color paint = kPastels[static_cast<int>(uniform(rng, 0, 7.99f))];
  const bool pitched = uniform(rng) < 0.3f;
  for (render::MeshData* m : {&into.near, &into.far}) {
    add_block(*m, f, {-w / 2, 0, 0}, {w / 2, wall, d}, paint);
    tile_rest(*m, t.house, t.concrete);
    if (pitched) {
      add_gable(*m, f, {-w / 2 - 0.3f, wall, -0.4f}, {w / 2 + 0.3f, wall + 1.6f, d + 0.4f},
                on_tile(kTerracotta));
      tile_rest(*m, t.roof, t.roof);
    } else {
      add_block(*m, f, {-w / 2 - 0.15f, wall, -0.15f}, {w / 2 + 0.15f, wall + 0.6f, d + 0.15f},
                on_tile(paint));
      tile_rest(*m, t.concrete, t.concrete);
    }
  }
  render::MeshData& m = into.near;
  // A water tank or a chimney now and then breaks the roof line.
  if (!pitched && uniform(rng) < 0.35f) {
    add_post(m, moved(f, {w / 4, wall + 0.6f, d * 0.6f}), 0.6f, 0.6f, 1.3f, 8, on_tile(kWhite));
  } else if (uniform(rng) < 0.3f) {
    add_block(m, f, {-w / 2 + 0.5f, wall, d * 0.5f}, {-w / 2 + 1.2f, wall + 2.4f, d * 0.5f + 0.7f},
              on_tile(kWhite));
  }
  tile_rest(m, t.concrete, t.concrete);
  // The garden wall, open at the gate.
  add_block(m, f, {-w / 2, 0, -2.2f}, {-0.8f, 0.9f, -2.0f}, on_tile(kWhite));
  add_block(m, f, {0.8f, 0, -2.2f}, {w / 2, 0.9f, -2.0f}, on_tile(kWhite));
  tile_rest(m, t.concrete, t.concrete);
}

// The mountain stands well back from the city, a backdrop the haze pales, at `scale` times the
// sizes below; near by, its cliffs would read as a wall behind the houses.
// South of this, a street's lots that back onto the sea are left open to it.
constexpr float kSeawardFrom = -60;

render::MeshData mountains(Vec3 table, float scale, const Tiles& t) {
  render::MeshData m;
  const float k = scale;
  // The long flat top stands on steep cliffs over scrub-covered foothills.
  const glm::mat4 stretch = glm::scale(glm::translate(glm::mat4(1), table), Vec3(3.2f, 1, 1));
  add_post(m, stretch, 150 * k, 115 * k, 45 * k, 14, on_tile(kScrub));
  add_post(m, glm::translate(stretch, Vec3(0, 40 * k, 0)), 112 * k, 92 * k, 140 * k, 14, on_tile(kRock));
  // A peak to each side: the sharp one to the west, a broader one to the east.
  add_post(m, glm::translate(glm::mat4(1), table + Vec3(-470, 0, -60) * k), 80 * k, 5 * k, 175 * k, 10,
           on_tile(kRock));
  add_post(m, glm::translate(glm::mat4(1), table + Vec3(430, 0, 20) * k), 110 * k, 8 * k, 200 * k, 10,
           on_tile(mix(kRock, kScrub, 0.4f)));
  tile_rest(m, t.rock, t.rock);
  return m;
}

void place_sea(engine::World& w, engine::SceneObject& scenery, float shore) {
  // Out to the horizon, so no strip of land shows beyond it.
  auto& sea = object(w, "Sea", &scenery, Vec3(0, 0.04f, shore - 900));
  sea.set_local_scale(Vec3(2400, 0.08f, 1800));
  auto& water = sea.add_component<render::MeshRenderer>();
  water.color = on_tile({0.08f, 0.30f, 0.56f, 1});
  water.atlasTile = "water";
  water.metallic = 0.6f;
  water.castShadows = false;
  auto& beach = object(w, "Beach", &scenery, Vec3(0, 0.02f, shore + 10));
  beach.set_local_scale(Vec3(2400, 0.04f, 24));
  auto& sand = beach.add_component<render::MeshRenderer>();
  sand.color = on_tile({0.93f, 0.86f, 0.68f, 1});
  sand.atlasTile = "sand";
  sand.castShadows = false;
}

}  // namespace

void place_capetown(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                    float clearance, unsigned seed, const std::vector<Clearing>& clearings) {
  const Tiles tiles;
  line_streets(
      w, scenery, "Houses", line, clearance, seed, true,
      [](std::mt19937& rng) {
        Lot lot;
        lot.width = 3 * std::round(uniform(rng, 2, 4)) + 1.5f;
        lot.depth = uniform(rng, 8, 12);
        lot.setback = 3;
        lot.built = uniform(rng) < 0.9f;
        return lot;
      },
      [&tiles](const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
        add_block(into.near, f, {-lot.width / 2, 0, -lot.setback - 4.6f}, {lot.width / 2, 0.12f, -2.2f},
                  on_tile(kPaving));
        tile_rest(into.near, tiles.concrete, tiles.concrete);
        // The southern streets' seaward side is a promenade of palms: the sea shows past it.
        if (!backs_onto(f, kSeawardFrom, -1)) house(lot, tiles, f, into, rng);
        if (backs_onto(f, kSeawardFrom, -1) || uniform(rng) < 0.55f)
          palm(into, tiles, f, {uniform(rng, -2, 2), 0.12f, -lot.setback - 2.2f}, rng);
      },
      clearings);
  const float shore = -240;  // just past the southernmost street's promenade
  place_sea(w, scenery, shore);
  auto& rock = place_mesh(w, scenery, "Table Mountain", mountains(Vec3(0, 0, 1100), 1.3f, tiles));
  rock.atlasScale = 8;
}

}  // namespace scenes
