// London: brick terraces with window rows, doors, chimneys and slate roofs along the course,
// red buses and phone boxes by the road, and beyond the houses a river with a bridge, a big
// wheel and a clock tower.
#include <cmath>

#include "platform/render/mesh.h"
#include "scenes/building_kit.h"
#include "scenes/environments.h"
#include "scenes/kit.h"

namespace scenes {

namespace {

const Color kBrickDark{0.48f, 0.21f, 0.15f, 1};
const Color kBrickLight{0.66f, 0.34f, 0.23f, 1};
const Color kStockBrick{0.70f, 0.57f, 0.40f, 1};
const Color kStucco{0.88f, 0.85f, 0.76f, 1};
const Color kStone{0.84f, 0.78f, 0.63f, 1};
const Color kSlate{0.27f, 0.29f, 0.33f, 1};
const Color kGlass{0.10f, 0.12f, 0.16f, 1};
const Color kIron{0.06f, 0.06f, 0.07f, 1};
const Color kPot{0.62f, 0.32f, 0.20f, 1};
const Color kRed{0.78f, 0.07f, 0.06f, 1};
const Color kTyre{0.05f, 0.05f, 0.05f, 1};
const Color kDoors[] = {
    {0.07f, 0.07f, 0.08f, 1}, {0.45f, 0.07f, 0.08f, 1}, {0.10f, 0.15f, 0.34f, 1}, {0.09f, 0.28f, 0.18f, 1}};

enum Kind { house, side_street, bus_stop };

const Color kPaving{0.52f, 0.51f, 0.50f, 1};

// The pavement between the road's wall and the lot.
void pavement(StretchMeshes& into, const glm::mat4& f, const Lot& lot) {
  add_block(into.near, f, {-lot.width / 2, 0, -lot.setback - 4.6f}, {lot.width / 2, 0.12f, 0}, kPaving);
}

// A window with its stone sill and lintel, its glass a hand's breadth proud of the wall.
void window(render::MeshData& m, const glm::mat4& f, float x, float y, float w, float h) {
  add_block(m, f, {x - w / 2, y, -0.06f}, {x + w / 2, y + h, 0}, kGlass);
  add_block(m, f, {x - w / 2 - 0.15f, y - 0.15f, -0.18f}, {x + w / 2 + 0.15f, y, 0}, kStone);
  add_block(m, f, {x - w / 2 - 0.1f, y + h, -0.08f}, {x + w / 2 + 0.1f, y + h + 0.25f, 0}, kStone);
}

void phone_box(render::MeshData& m, const glm::mat4& f, float x, float z) {
  add_block(m, f, {x - 0.5f, 0, z - 0.5f}, {x + 0.5f, 2.5f, z + 0.5f}, kRed, 0.7f);
  add_block(m, f, {x - 0.52f, 0.9f, z - 0.52f}, {x + 0.52f, 2.05f, z + 0.52f}, kGlass);
  add_block(m, f, {x - 0.56f, 2.5f, z - 0.56f}, {x + 0.56f, 2.75f, z + 0.56f}, kRed);
}

// A double-decker standing along the street, its near side `z` metres back.
void bus(StretchMeshes& into, const glm::mat4& f, float z) {
  const float l = 5.3f, z1 = z + 2.5f;
  for (render::MeshData* m : {&into.near, &into.far}) {
    add_block(*m, f, {-l, 0.35f, z}, {l, 2.3f, z1}, kRed);
    add_block(*m, f, {-l, 2.3f, z}, {l, 4.3f, z1}, kRed);
  }
  add_block(into.near, f, {-4.3f, 1.15f, z - 0.03f}, {l + 0.03f, 2.1f, z1 + 0.03f}, kGlass);
  add_block(into.near, f, {-l - 0.03f, 2.75f, z - 0.03f}, {l + 0.03f, 3.85f, z1 + 0.03f}, kGlass);
  add_block(into.near, f, {-l + 0.2f, 4.3f, z + 0.2f}, {l - 0.2f, 4.4f, z1 - 0.2f}, shade(kRed, 0.8f));
  for (float x : {-3.6f, 3.4f})
    for (float side : {z + 0.2f, z1 - 0.2f}) {
      const glm::mat4 wheel =
          glm::scale(glm::rotate(glm::translate(f, Vec3(x, 0.5f, side)), glm::radians(90.0f), Vec3(1, 0, 0)),
                     Vec3(1, 0.45f, 1));
      add_unit(into.near, render::Shape::cylinder, render::Detail::coarse, wheel, kTyre);
    }
}

// A terraced house: brick, sometimes a stucco ground floor, window rows, a door with a step,
// railings before it, a cornice, a slate roof and a chimney stack on the party wall.
void terrace_house(const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
  const float w = lot.width, d = lot.depth, hw = w / 2;
  const int storeys = 2 + (uniform(rng) < 0.55f) + (uniform(rng) < 0.2f);
  const float wall = storeys * kStorey + 0.6f;
  const float look = uniform(rng);
  const Color brick = look < 0.15f   ? kStucco
                      : look < 0.35f ? pick_between(rng, kStockBrick, shade(kStockBrick, 0.85f))
                                     : pick_between(rng, kBrickDark, kBrickLight);
  render::MeshData& m = into.near;
  add_block(m, f, {-hw, 0, 0}, {hw, wall, d}, brick, 0.6f);
  add_block(into.far, f, {-hw, 0, 0}, {hw, wall, d}, brick);
  if (look >= 0.15f && uniform(rng) < 0.4f)  // a stucco ground floor under the brick
    add_block(m, f, {-hw, 0, -0.05f}, {hw, kStorey + 0.2f, 0}, kStucco, 0.6f);
  add_block(m, f, {-hw, wall - 0.55f, -0.3f}, {hw, wall - 0.2f, 0}, kStone);  // cornice
  add_block(m, f, {-hw, kStorey + 0.2f, -0.12f}, {hw, kStorey + 0.4f, 0}, kStone);
  for (render::MeshData* r : {&m, &into.far})
    add_gable(*r, f, {-hw, wall, 0.3f}, {hw, wall + 2.6f, d - 0.3f}, kSlate);
  // The stack straddles the ridge on the party wall, two pots on it.
  const float zc = d / 2;
  add_block(m, f, {hw - 0.9f, wall + 1.2f, zc - 0.6f}, {hw, wall + 3.8f, zc + 0.6f}, brick);
  add_block(into.far, f, {hw - 0.9f, wall + 1.2f, zc - 0.6f}, {hw, wall + 3.8f, zc + 0.6f}, brick);
  for (float dz : {-0.3f, 0.3f})
    add_block(m, f, {hw - 0.6f, wall + 3.8f, zc + dz - 0.14f}, {hw - 0.3f, wall + 4.4f, zc + dz + 0.14f},
              kPot);
  // Ground floor: the door to one side, a wide window beside it.
  const float door = -hw + 1.1f;
  add_block(m, f, {door - 0.55f, 0, -0.05f}, {door + 0.55f, 2.4f, 0},
            kDoors[static_cast<int>(uniform(rng, 0, 3.99f))]);
  add_block(m, f, {door - 0.75f, 2.4f, -0.1f}, {door + 0.75f, 2.65f, 0}, kStone);
  add_block(m, f, {door - 0.8f, 0, -0.7f}, {door + 0.8f, 0.25f, 0}, kStone);
  window(m, f, hw * 0.45f, 0.9f, 1.6f, 1.7f);
  for (int s = 1; s < storeys; ++s)
    for (float x : {-hw * 0.45f, hw * 0.45f})
      window(m, f, x, s * kStorey + 0.9f, 1.05f, s == 1 ? 1.8f : 1.5f);
  // Iron railings along the front, with a gap for the step.
  add_block(m, f, {door + 0.9f, 0, -1.6f}, {hw, 1.0f, -1.54f}, kIron);
  if (uniform(rng) < 0.07f) phone_box(m, f, uniform(rng, -hw + 1, hw - 1), -3.2f);
}

// North of this, a street's lots that back onto the river are a riverside garden, so that the
// river's palace, clock tower, wheel and bridge show from the road.
constexpr float kRiversideFrom = 40;

const Color kLawnHedge{0.16f, 0.32f, 0.14f, 1};
const Color kLeaves{0.24f, 0.42f, 0.18f, 1};
const Color kBark{0.34f, 0.30f, 0.24f, 1};

// Iron railings on a low wall behind the pavement, a hedge behind them and a plane tree.
void riverside_garden(const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
  const float hw = lot.width / 2;
  add_block(into.near, f, {-hw, 0, -0.3f}, {hw, 0.45f, 0}, kStone);
  add_block(into.near, f, {-hw, 0.45f, -0.18f}, {hw, 1.3f, -0.12f}, kIron);
  add_block(into.near, f, {-hw + 0.3f, 0, 0.6f}, {hw - 0.3f, 1.1f, 1.6f}, kLawnHedge);
  if (uniform(rng) < 0.6f) {
    const Vec3 at(uniform(rng, -hw + 1.5f, hw - 1.5f), 0, uniform(rng, 4, 7));
    const float across = uniform(rng, 5.5f, 7.5f), trunk = uniform(rng, 3, 4);
    add_post(into.near, glm::translate(f, at), 0.3f, 0.22f, trunk + 1, 5, kBark);
    const glm::mat4 crown = glm::scale(glm::translate(f, at + Vec3(0, trunk + across * 0.4f, 0)),
                                       Vec3(across, across * 0.85f, across));
    add_unit(into.near, render::Shape::sphere, render::Detail::coarse, crown, kLeaves);
    add_unit(into.far, render::Shape::sphere, render::Detail::silhouette, crown, kLeaves);
  }
}

Lot plan(std::mt19937& rng, int& in_row) {
  // Rows of six to twelve houses, then a side street.
  if (in_row-- <= 0) {
    in_row = static_cast<int>(uniform(rng, 6, 12.99f));
    Lot gap;
    gap.width = uniform(rng, 10, 16);
    gap.depth = 4;
    gap.kind = uniform(rng) < 0.3f ? bus_stop : side_street;
    return gap;
  }
  Lot lot;
  lot.width = uniform(rng, 5.4f, 7.2f);
  lot.depth = uniform(rng, 9, 12);
  lot.setback = 0.5f;
  lot.kind = house;
  return lot;
}

render::MeshData big_wheel(Vec3 centre, float radius) {
  render::MeshData m;
  const Color white{0.92f, 0.93f, 0.95f, 1}, pod{0.75f, 0.85f, 0.92f, 1};
  const glm::mat4 id(1);
  const int segments = 40;
  auto rim = [&](int k, float r) {
    const float a = 6.2831853f * static_cast<float>(k) / segments;
    return centre + Vec3(std::cos(a) * r, std::sin(a) * r, 0);
  };
  for (int k = 0; k < segments; ++k) {
    add_beam(m, id, rim(k, radius), rim(k + 1, radius), 1.4f, 1.4f, white);
    if (k % 2 == 0) add_beam(m, id, centre, rim(k, radius), 0.35f, 0.35f, white);
    const Vec3 p = rim(k, radius + 2.2f);
    add_block(m, id, p - Vec3(1.3f, 1.3f, 1.6f), p + Vec3(1.3f, 1.3f, 1.6f), pod);
  }
  const glm::mat4 hub =
      glm::scale(glm::rotate(glm::translate(id, centre), glm::radians(90.0f), Vec3(1, 0, 0)), Vec3(6, 5, 6));
  add_unit(m, render::Shape::cylinder, render::Detail::coarse, hub, white);
  for (float dx : {-26.0f, 26.0f})
    add_beam(m, id, centre + Vec3(dx, -centre.y, 6), centre, 2.2f, 2.2f, white);
  return m;
}

// A stone tower with a clock face on each side under a tall slate spire.
void clock_tower(render::MeshData& m, Vec3 at) {
  const glm::mat4 f = glm::translate(glm::mat4(1), at);
  const Color stone{0.80f, 0.71f, 0.50f, 1}, spire{0.22f, 0.28f, 0.26f, 1}, gold{0.85f, 0.7f, 0.3f, 1};
  const Color face{0.95f, 0.93f, 0.84f, 1};
  add_block(m, f, {-5.5f, 0, -5.5f}, {5.5f, 62, 5.5f}, stone, 0.6f);
  add_block(m, f, {-6.2f, 56, -6.2f}, {6.2f, 72, 6.2f}, stone);
  add_block(m, f, {-3.5f, 60, -6.4f}, {3.5f, 67, 6.4f}, face);
  add_block(m, f, {-6.4f, 60, -3.5f}, {6.4f, 67, 3.5f}, face);
  add_pyramid(m, f, {-5.5f, 72, -5.5f}, {5.5f, 96, 5.5f}, spire);
  add_pyramid(m, f, {-0.8f, 95, -0.8f}, {0.8f, 101, 0.8f}, gold);
  for (float x : {-5.8f, 5.8f})
    for (float z : {-5.8f, 5.8f})
      add_pyramid(m, f, {x - 0.8f, 72, z - 0.8f}, {x + 0.8f, 80, z + 0.8f}, spire);
}

// A long stone front along the river with pinnacles, ending in a square tower.
void river_palace(render::MeshData& m, Vec3 from, float length) {
  const glm::mat4 f = glm::translate(glm::mat4(1), from);
  const Color stone{0.80f, 0.71f, 0.50f, 1}, slate{0.25f, 0.3f, 0.3f, 1};
  add_block(m, f, {0, 0, -12}, {length, 22, 12}, stone, 0.6f);
  add_gable(m, f, {0, 22, -10}, {length, 28, 10}, slate);
  for (float x = 4; x < length; x += 9) add_pyramid(m, f, {x - 0.9f, 20, -13}, {x + 0.9f, 30, -11.2f}, stone);
  add_block(m, f, {-18, 0, -9}, {0, 70, 9}, stone, 0.6f);
  add_pyramid(m, f, {-18, 70, -9}, {0, 80, 9}, slate);
}

// Two stone towers in the river carrying a walkway high up, the road deck between the banks
// and chains hung from the towers to the shore.
render::MeshData bridge(float x, float z_bank0, float z_bank1) {
  render::MeshData m;
  const glm::mat4 id(1);
  const Color stone{0.78f, 0.72f, 0.60f, 1}, slate{0.24f, 0.28f, 0.32f, 1}, steel{0.45f, 0.58f, 0.68f, 1};
  const float zm = (z_bank0 + z_bank1) / 2, span = (z_bank1 - z_bank0) / 6;
  add_block(m, id, {x - 7, 7, z_bank0 - 20}, {x + 7, 9, z_bank1 + 20}, steel);
  for (float tz : {zm - span, zm + span}) {
    const glm::mat4 f = glm::translate(id, Vec3(x, 0, tz));
    add_block(m, f, {-8, 0, -6}, {8, 44, 6}, stone, 0.6f);
    add_pyramid(m, f, {-7, 44, -5}, {7, 56, 5}, slate);
    for (float cx : {-7.0f, 7.0f})
      for (float cz : {-5.0f, 5.0f})
        add_pyramid(m, f, {cx - 1.2f, 44, cz - 1.2f}, {cx + 1.2f, 52, cz + 1.2f}, slate);
  }
  for (float dx : {-3.0f, 3.0f})
    add_block(m, id, {x + dx - 1, 38, zm - span + 6}, {x + dx + 1, 41, zm + span - 6}, steel);
  for (float cx : {x - 7.5f, x + 7.5f}) {
    add_beam(m, id, {cx, 34, zm - span - 6}, {cx, 9, z_bank0 - 16}, 0.8f, 0.8f, steel);
    add_beam(m, id, {cx, 34, zm + span + 6}, {cx, 9, z_bank1 + 16}, 0.8f, 0.8f, steel);
  }
  return m;
}

}  // namespace

void place_london(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                  float clearance, unsigned seed, const std::vector<Clearing>& clearings) {
  int in_row = 0;
  line_streets(
      w, scenery, "Terraces", line, clearance, seed, true,
      [&](std::mt19937& rng) { return plan(rng, in_row); },
      [](const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
        pavement(into, f, lot);
        if (lot.kind == house && backs_onto(f, kRiversideFrom, 1))
          riverside_garden(lot, f, into, rng);
        else if (lot.kind == house)
          terrace_house(lot, f, into, rng);
        else if (lot.kind == bus_stop)
          bus(into, f, 0.8f);
      },
      clearings);
  // Beyond the houses to the north, ahead of the start: the river and what stands by it.
  const float river_z = 290, river_w = 64, bank = river_z - river_w / 2;
  place_river(w, scenery,
              {.z = river_z,
               .width = river_w,
               .water = {0.22f, 0.30f, 0.33f, 1},
               .shine = 0.6f,
               .banks_name = "Embankments",
               .bank = {0.62f, 0.58f, 0.52f, 1},
               .bank_width = 3,
               .bank_height = 1.4f});
  place_mesh(w, scenery, "Big Wheel", big_wheel(Vec3(-250, 72, bank - 14), 64));
  render::MeshData palace;
  clock_tower(palace, Vec3(195, 0, bank - 16));
  river_palace(palace, Vec3(40, 0, bank - 18), 140);
  place_mesh(w, scenery, "Clock Tower", std::move(palace));
  place_mesh(w, scenery, "River Bridge", bridge(330, bank, river_z + river_w / 2));
}

}  // namespace scenes
