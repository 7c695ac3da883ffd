// The classic chapters' country: fields edged with hedges, trees standing alone and in clumps,
// farmhouses and barns now and then; the hills have more woods, pines and rocks.
#include <cmath>

#include "platform/render/mesh.h"
#include "scenes/building_kit.h"
#include "scenes/environments.h"
#include "scenes/kit.h"

namespace scenes {

namespace {

const Color kLeafDark{0.14f, 0.36f, 0.12f, 1};
const Color kLeafLight{0.34f, 0.56f, 0.20f, 1};
const Color kPine{0.10f, 0.28f, 0.16f, 1};
const Color kBark{0.36f, 0.27f, 0.18f, 1};
const Color kHedge{0.20f, 0.38f, 0.15f, 1};
const Color kRender{0.92f, 0.88f, 0.78f, 1};
const Color kRoof{0.55f, 0.25f, 0.18f, 1};
const Color kBarn{0.58f, 0.17f, 0.12f, 1};
const Color kBarnRoof{0.30f, 0.31f, 0.33f, 1};
const Color kWindow{0.12f, 0.14f, 0.18f, 1};
const Color kStoneGrey{0.55f, 0.54f, 0.50f, 1};

// Travels through Lot::kind as an int: plan casts it in and place_country casts it back. `trees`
// has no case of its own there and falls to the default.
enum class Kind { trees, hedge, farmhouse, barn, rocks };

// One set of random draws shapes both the near and the far tree, so size and colour agree when one
// stands in for the other.
void tree(StretchMeshes& into, const glm::mat4& f, Vec3 at, std::mt19937& rng) {
  const float trunk = uniform(rng, 2.2f, 3.5f), across = uniform(rng, 5, 8.5f), tall = uniform(rng, 5, 8);
  const Color leaves = pick_between(rng, kLeafDark, kLeafLight);
  // The post is a metre taller than `trunk`, the height the crown is reckoned from, so it ends
  // inside the foliage: with trunk 3 and tall 6 it reaches 4 and the crown's centre is at 6.
  add_post(into.near, moved(f, at), 0.35f, 0.25f, trunk + 1, 5, kBark);
  const glm::mat4 crown =
      glm::scale(glm::translate(f, at + Vec3(0, trunk + tall * 0.5f, 0)), Vec3(across, tall, across));
  // Foliage is no ball bearing: a dozen facets round are crown enough near by, and far off,
  // where the stretches' shadows come from too, eight.
  add_unit(into.near, render::Shape::sphere, render::Detail::coarse, crown, leaves);
  add_unit(into.far, render::Shape::sphere, render::Detail::silhouette, crown, leaves);
  add_block(into.far, f, at - Vec3(0.3f, 0, 0.3f), at + Vec3(0.3f, trunk, 0.3f), kBark);
}

// Near by, the needles start 2 m up and overlap the 2.5 m trunk; far off, a single four-sided cone
// from the ground stands for both. Either way the tip is at `tall`: for 12 m, 2 + 10 near and 12
// far.
void pine(StretchMeshes& into, const glm::mat4& f, Vec3 at, std::mt19937& rng) {
  const float tall = uniform(rng, 9, 15), across = tall * uniform(rng, 0.28f, 0.36f);
  const Color needles = pick_between(rng, kPine, shade(kLeafDark, 1.1f));
  add_post(into.near, moved(f, at), 0.3f, 0.2f, 2.5f, 5, kBark);
  add_post(into.near, moved(f, at + Vec3(0, 2, 0)), across, 0.15f, tall - 2, 7, needles);
  add_post(into.far, moved(f, at), across, 0.15f, tall, 4, needles);
}

// A farmhouse: rendered walls, a tiled roof, a chimney at the gable, a door and windows.
void farmhouse(const Lot& lot, const glm::mat4& f, StretchMeshes& into) {
  // `hw` is half the width: the 16 by 14 lot from plan gives a house 11.2 wide and 8.4 deep.
  const float hw = lot.width * 0.35f, d = lot.depth * 0.6f, wall = 2 * kStorey;
  for (render::MeshData* m : {&into.near, &into.far}) {
    add_block(*m, f, {-hw, 0, 0}, {hw, wall, d}, kRender, m == &into.near ? 0.6f : 1);
    add_gable(*m, f, {-hw - 0.3f, wall, -0.4f}, {hw + 0.3f, wall + 3, d + 0.4f}, kRoof);
  }
  render::MeshData& m = into.near;
  // Rises 4 m above the walls, one more than the roof's ridge, so the chimney clears it.
  add_block(m, f, {hw - 1.2f, wall, d * 0.5f - 0.5f}, {hw - 0.2f, wall + 4, d * 0.5f + 0.5f}, kRender);
  // The front wall lies at z = 0; the door and the windows stand 5 cm out from it, since faces in
  // the same plane would flicker.
  add_block(m, f, {-0.5f, 0, -0.05f}, {0.5f, 2.2f, 0}, kRoof);
  for (float x : {-hw * 0.6f, hw * 0.6f}) {
    add_block(m, f, {x - 0.6f, 0.9f, -0.05f}, {x + 0.6f, 2.2f, 0}, kWindow);
    add_block(m, f, {x - 0.6f, kStorey + 0.8f, -0.05f}, {x + 0.6f, kStorey + 2.1f, 0}, kWindow);
  }
}

void barn(const Lot& lot, const glm::mat4& f, StretchMeshes& into) {
  const float hw = lot.width * 0.4f, d = lot.depth * 0.8f, wall = 5;
  for (render::MeshData* m : {&into.near, &into.far}) {
    add_block(*m, f, {-hw, 0, 0}, {hw, wall, d}, kBarn, m == &into.near ? 0.6f : 1);
    add_gable(*m, f, {-hw - 0.3f, wall, -0.3f}, {hw + 0.3f, wall + 3.5f, d + 0.3f}, kBarnRoof);
  }
  // The door is in the near mesh only, 5 cm proud of the wall for the same reason as the
  // farmhouse's.
  add_block(into.near, f, {-2, 0, -0.05f}, {2, 4, 0}, shade(kBarn, 0.5f));
}

// A single draw is held against rising limits, so each kind's share is the step between two of
// them. Outside the hills that makes 6% farmhouses, 4% barns, 20% hedges and 70% trees; in the
// hills 2%, 2%, 6%, then 12% rocks and 78% trees. The order of the tests matters.
Lot plan(std::mt19937& rng, bool hills) {
  Lot lot;
  const float r = uniform(rng);
  lot.setback = uniform(rng, 1, 8);
  if (r < (hills ? 0.02f : 0.06f)) {
    lot.kind = static_cast<int>(Kind::farmhouse);
    lot.width = 16;
    lot.depth = 14;
  } else if (r < (hills ? 0.04f : 0.1f)) {
    lot.kind = static_cast<int>(Kind::barn);
    lot.width = 16;
    lot.depth = 22;
  } else if (r < (hills ? 0.1f : 0.3f)) {
    lot.kind = static_cast<int>(Kind::hedge);
    lot.width = uniform(rng, 14, 30);
    lot.depth = 2;
    lot.setback = 0.5f;
  } else if (hills && r < 0.22f) {
    lot.kind = static_cast<int>(Kind::rocks);
    lot.width = uniform(rng, 8, 14);
    lot.depth = 8;
  } else {
    lot.kind = static_cast<int>(Kind::trees);
    lot.width = uniform(rng, 12, 24);
    lot.depth = 10;
    // Only tree lots draw this, leaving gaps in the planting; the other kinds keep Lot's default.
    lot.built = uniform(rng) < (hills ? 0.85f : 0.7f);
  }
  return lot;
}

}  // namespace

// Hands line_streets two callbacks: the first plans a lot, the second fills it according to the
// kind the plan chose.
void place_country(engine::World& w, engine::SceneObject& scenery, const std::vector<Frame>& line,
                   float clearance, unsigned seed, bool hills, const std::vector<Clearing>& clearings) {
  line_streets(
      w, scenery, "Fields", line, clearance, seed, true,
      [hills](std::mt19937& rng) { return plan(rng, hills); },
      [hills](const Lot& lot, const glm::mat4& f, StretchMeshes& into, std::mt19937& rng) {
        switch (static_cast<Kind>(lot.kind)) {
          case Kind::farmhouse:
            farmhouse(lot, f, into);
            break;
          case Kind::barn:
            barn(lot, f, into);
            break;
          case Kind::hedge:
            // Written to the near mesh alone; the far one holds no hedge.
            add_block(into.near, f, {-lot.width / 2, 0, 0}, {lot.width / 2, 1.5f, 1.2f}, kHedge);
            break;
          case Kind::rocks:
            for (int k = 0; k < 3; ++k) {
              const Vec3 at(uniform(rng, -lot.width / 3, lot.width / 3), 0, uniform(rng, 1, 6));
              const float s = uniform(rng, 1.5f, 4);
              // The centre sits at ground level, so the lower half is sunk and the stone seems to
              // grow out of the field.
              const glm::mat4 stone = glm::scale(glm::translate(f, at), Vec3(s * 1.4f, s, s * 1.2f));
              const Color grey = pick_between(rng, kStoneGrey, shade(kStoneGrey, 0.8f));
              add_unit(into.near, render::Shape::sphere, render::Detail::coarse, stone, grey);
              add_unit(into.far, render::Shape::sphere, render::Detail::coarse, stone, grey);
            }
            break;
          default: {
            // The cast rounds down: a lot 12 m wide gets one or two trees, one of 24 m up to
            // three.
            const int count = 1 + static_cast<int>(uniform(rng, 0, lot.width / 9));
            for (int k = 0; k < count; ++k) {
              // Keeps trunks 3 m inside the lot's sides, from -3 to 3 in the narrowest of 12 m. A
              // lot under 6 m wide would turn the range over.
              const Vec3 at(uniform(rng, -lot.width / 2 + 3, lot.width / 2 - 3), 0, uniform(rng, 3, 8));
              // About six in ten are pines in the hills; elsewhere the test stops at `hills` and
              // draws nothing from `rng`.
              if (hills && uniform(rng) < 0.6f)
                pine(into, f, at, rng);
              else
                tree(into, f, at, rng);
            }
          }
        }
      },
      clearings);
}

}  // namespace scenes
