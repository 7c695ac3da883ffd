// Shanghai at dusk: glass and steel towers of many heights over lit shop fronts, window grids
// lit here and there, magenta and cyan neon, and across the river a television tower of spheres
// on a tall shaft among the tallest towers.
#include <cmath>

#include "platform/render/atlas.h"
#include "platform/render/mesh.h"
#include "scenes/building_kit.h"
#include "scenes/environments.h"
#include "scenes/kit.h"

namespace scenes {

namespace {

const Color kGlassA{0.16f, 0.30f, 0.38f, 1};
const Color kGlassB{0.32f, 0.48f, 0.54f, 1};
const Color kSteel{0.46f, 0.49f, 0.54f, 1};
const Color kStoneBase{0.24f, 0.23f, 0.27f, 1};
const Color kPaving{0.36f, 0.35f, 0.38f, 1};
const Color kLit{1.0f, 0.82f, 0.52f, 1};
const Color kLitCool{0.80f, 0.90f, 1.0f, 1};
const Color kNeon[] = {
    {1.0f, 0.18f, 0.78f, 1}, {0.15f, 0.95f, 1.0f, 1}, {1.0f, 0.35f, 0.55f, 1}, {0.55f, 0.35f, 1.0f, 1}};

enum Kind { tower, square };

Color warm_or_cool(std::mt19937& rng) {
  return uniform(rng) < 0.7f ? kLit : kLitCool;
}

Color neon(std::mt19937& rng) {
  return kNeon[static_cast<int>(uniform(rng, 0, 3.99f))];
}

// The atlas's tiles for towers: lit window grids at dusk, and plain concrete for the rest.
struct Tiles {
  std::uint8_t dusk = render::atlas_tile("dusk_tower");
  std::uint8_t glass = render::atlas_tile("glass_tower");
  std::uint8_t concrete = render::atlas_tile("concrete");
};

// A tower over a podium of shops: a facade of window bays (lit here and there at dusk), neon
// over the shop fronts and sometimes down a corner, and a crown that steps back, carries a
// mast or holds a roof's plant.
void glass_tower(const Lot& lot, const Tiles& t, const glm::mat4& frame, StretchMeshes& into,
                 std::mt19937& rng) {
  const float hw = lot.width / 2, d = lot.depth;
  const float r = uniform(rng);
  const float height = kStorey * std::round((28 + 140 * r * r) / kStorey);
  const float podium = 2 * kStorey;
  const float inset = uniform(rng, 1.5f, 3.5f);
  // Whole bays across and deep, so the windows meet the corners.
  const float across = 3 * std::floor((lot.width - 2 * inset) / 3),
              deep = 3 * std::floor((d - 2 * inset) / 3);
  const glm::mat4 f = on_bays(frame, -across / 2);
  const float look = uniform(rng);
  const std::uint8_t facade = look < 0.45f ? t.dusk : t.glass;
  const Color body = facade == t.dusk ? pick_between(rng, {0.85f, 0.85f, 0.95f, 1}, {1.0f, 1.0f, 1.0f, 1})
                                      : pick_between(rng, {0.60f, 0.85f, 0.95f, 1}, {0.85f, 0.95f, 1.0f, 1});
  const Vec3 lo{-across / 2, podium, inset}, hi{across / 2, height, inset + deep};
  for (render::MeshData* m : {&into.near, &into.far}) {
    add_block(*m, f, {-hw, 0, 0}, {hw, podium, d}, on_tile(kStoneBase), m == &into.near ? 0.6f : 1);
    tile_rest(*m, t.concrete, t.concrete);
    add_block(*m, f, lo, hi, body);
    tile_rest(*m, facade, t.concrete);
  }
  add_block(into.near, f, {-hw - 0.1f, podium - 0.6f, -0.4f}, {hw + 0.1f, podium, d + 0.1f}, on_tile(kSteel));
  tile_rest(into.near, t.concrete, t.concrete);
  // Lit shop fronts and a neon sign over them.
  const Color shop = shade(warm_or_cool(rng), 0.8f);
  for (float x = -hw + 1; x + 3 <= hw - 1; x += 4.2f)
    if (uniform(rng) < 0.75f) add_pane(into.glow, f, {x + 3, 0.6f, -0.06f}, {-3, 0, 0}, {0, 2.4f, 0}, shop);
  const float sign = lot.width * uniform(rng, 0.4f, 0.7f);
  add_pane(into.glow, f, {sign / 2, 4.0f, -0.45f}, {-sign, 0, 0}, {0, 1.6f, 0}, neon(rng));
  if (uniform(rng) < 0.5f) {
    const float x = uniform(rng) < 0.5f ? lo.x + 0.6f : hi.x - 2.2f;
    add_pane(into.glow, f, {x + 1.6f, podium + 3, lo.z - 0.3f}, {-1.6f, 0, 0},
             {0, std::min(14.0f, height - podium - 6), 0}, neon(rng));
  }
  const float crown = uniform(rng);
  const Vec3 c0 = lo + Vec3(3, 0, 3), c1 = hi - Vec3(3, 0, 3);
  if (crown < 0.35f && c1.x > c0.x && c1.z > c0.z) {
    for (render::MeshData* m : {&into.near, &into.far}) {
      add_block(*m, f, {c0.x, height, c0.z}, {c1.x, height + 2 * kStorey, c1.z}, body);
      tile_rest(*m, facade, t.concrete);
    }
    add_pane(into.glow, f, {c1.x, height + 2 * kStorey - 0.9f, c0.z - 0.05f}, {c0.x - c1.x, 0, 0},
             {0, 0.6f, 0}, neon(rng));
  } else if (crown < 0.6f) {
    add_beam(into.near, f, {0, height, d * 0.5f}, {0, height + 14 + height * 0.1f, d * 0.5f}, 0.6f, 0.6f,
             on_tile(kSteel));
  } else {
    add_block(into.near, f, {lo.x + 1, height, lo.z + 1}, {lo.x + 5, height + 2.5f, lo.z + 4},
              on_tile(kSteel));
    add_post(into.near, moved(f, {hi.x - 3, height, hi.z - 3}), 1.5f, 1.5f, 3.5f, 8,
             on_tile(Color{0.5f, 0.45f, 0.4f, 1}));
    add_block(into.near, f, {0, height, hi.z - 4}, {3, height + 1.5f, hi.z - 2}, on_tile(kSteel));
  }
  tile_rest(into.near, t.concrete, t.concrete);
}

// A square between towers with a neon board on a post.
void square_with_sign(const Lot& lot, const Tiles& t, const glm::mat4& f, StretchMeshes& into,
                      std::mt19937& rng) {
  if (uniform(rng) < 0.4f) return;
  const float x = uniform(rng, -lot.width / 4, lot.width / 4);
  add_block(into.near, f, {x - 0.3f, 0, 1.7f}, {x + 0.3f, 7, 2.3f}, on_tile(kSteel));
  add_block(into.near, f, {x - 3.5f, 7, 1.6f}, {x + 3.5f, 10.5f, 2.4f}, on_tile(kStoneBase));
  tile_rest(into.near, t.concrete, t.concrete);
  add_pane(into.glow, f, {x + 3.3f, 7.2f, 1.55f}, {-6.6f, 0, 0}, {0, 3.1f, 0}, neon(rng));
}

// North of this, a street's lots that back onto the river stay low.
constexpr float kRiversideFrom = 40;

render::MeshData tv_tower(Vec3 at) {
  render::MeshData m;
  const glm::mat4 f = glm::translate(glm::mat4(1), at);
  const Color shaft{0.78f, 0.77f, 0.80f, 1}, pink{0.86f, 0.30f, 0.58f, 1}, deep{0.70f, 0.22f, 0.50f, 1};
  add_post(m, f, 5, 3.5f, 300, 10, shaft);
  for (int k = 0; k < 3; ++k) {
    const float a = 6.2831853f * static_cast<float>(k) / 3;
    const Vec3 out(std::cos(a), 0, std::sin(a));
    add_beam(m, f, out * 28.0f, out * 6.0f + Vec3(0, 92, 0), 4, 4, shaft);
    add_beam(m, f, out * 7.0f + Vec3(0, 95, 0), out * 5.0f + Vec3(0, 250, 0), 3, 3, shaft);
  }
  auto sphere = [&](float y, float across, Color c) {
    add_unit(m, render::Shape::sphere, render::Detail::full,
             glm::scale(glm::translate(f, Vec3(0, y, 0)), Vec3(across)), c);
  };
  sphere(95, 50, pink);
  for (float y = 140; y < 235; y += 22) sphere(y, 11, deep);
  sphere(258, 28, pink);
  sphere(305, 11, deep);
  add_beam(m, f, {0, 300, 0}, {0, 350, 0}, 1.5f, 1.5f, shaft);
  return m;
}

// The tallest towers of the far bank: tapered, square in plan, turned to the river.
render::MeshData far_bank(Vec3 at, std::mt19937& rng) {
  render::MeshData m;
  struct Tall {
    Vec3 at;
    float r0, r1, height;
  } towers[] = {{{60, 0, -120}, 34, 20, 400},
                {{-10, 0, -200}, 30, 12, 430},
                {{-40, 0, 140}, 26, 22, 340},
                {{70, 0, 180}, 24, 16, 260},
                {{-20, 0, 260}, 22, 20, 220}};
  for (const Tall& t : towers) {
    const glm::mat4 f =
        glm::rotate(glm::translate(glm::mat4(1), at + Vec3(t.at.z, 0, t.at.x)), 0.785f, Vec3(0, 1, 0));
    add_post(m, f, t.r0, t.r1, t.height, 4, pick_between(rng, kGlassA, kGlassB));
  }
  return m;
}

}  // namespace

void place_shanghai(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                    float clearance, unsigned seed, const std::vector<Clearing>& clearings) {
  const Tiles tiles;
  // The towers cast no shadows: at dusk they would put the whole road in the dark.
  line_streets(
      w, scenery, "Towers", line, clearance, seed, false,
      [](std::mt19937& rng) {
        Lot lot;
        if (uniform(rng) < 0.18f) {
          lot.width = uniform(rng, 12, 20);
          lot.depth = 6;
          lot.kind = square;
          return lot;
        }
        lot.width = uniform(rng, 18, 30);
        lot.depth = uniform(rng, 18, 28);
        lot.setback = uniform(rng, 1, 4);
        lot.kind = tower;
        return lot;
      },
      [&tiles](const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
        add_block(into.near, f, {-lot.width / 2, 0, -lot.setback - 4.6f}, {lot.width / 2, 0.12f, 0},
                  on_tile(kPaving));
        tile_rest(into.near, tiles.concrete, tiles.concrete);
        // The northern streets' river side is a promenade of squares: the river front shows past it.
        if (lot.kind == tower && !backs_onto(f, kRiversideFrom, 1))
          glass_tower(lot, tiles, f, into, rng);
        else
          square_with_sign(lot, tiles, f, into, rng);
      },
      clearings);
  // Across the river to the north, ahead of the start: the tower and the tallest towers.
  const float river_z = 270, river_w = 80, far_bank_z = river_z + river_w / 2;
  place_river(w, scenery,
              {.z = river_z,
               .width = river_w,
               .water = {0.14f, 0.16f, 0.28f, 1},
               .shine = 0.8f,
               .banks_name = "Quays",
               .bank = kPaving,
               .bank_width = 4,
               .bank_height = 1.2f});
  std::mt19937 rng(seed + 1);
  place_mesh(w, scenery, "TV Tower", tv_tower(Vec3(-120, 0, far_bank_z + 60)));
  place_mesh(w, scenery, "Far Bank", far_bank(Vec3(60, 0, far_bank_z + 140), rng));
}

}  // namespace scenes
