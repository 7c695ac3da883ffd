// The scenery generators: every piece of the building kit and every stretch, landmark and
// skyline an environment builds is a closed solid facing outwards (light panes aside, which are
// flat), and the same seed builds the same meshes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "platform/render/mesh.h"
#include "scenes/building_kit.h"
#include "scenes/geometry.h"
#include "scenes/scenery.h"
#include "scenes/tracks.h"
#include "tests/scenery/solids.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;
using scenes::Look;

// Each piece is turned by 1.1 radians (about 63 degrees) about its own origin and then moved, as
// glm applies the last call first. Walls therefore do not line up with the world's x and z axes.
const glm::mat4 kTurned = glm::rotate(glm::translate(glm::mat4(1), Vec3(40, 0, -25)), 1.1f, Vec3(0, 1, 0));

TEST(BuildingKit, EveryPieceIsAClosedSolidFacingOutwards) {
  const engine::Color c{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    const char* what;
    render::MeshData mesh;
  };
  // The kit's functions append to the mesh they are given, so each case starts from an empty one
  // and a failure belongs to a single piece.
  auto build = [](auto&& f) {
    render::MeshData m;
    f(m);
    return m;
  };
  Case cases[] = {
      {"block", build([&](auto& m) {
         scenes::add_block(m, kTurned, {-2, 0, 0}, {3, 7, 4}, c);
       })},
      {"block with a dark foot", build([&](auto& m) {
         scenes::add_block(m, kTurned, {-2, 0, 0}, {3, 7, 4}, c, 0.5f);
       })},
      {"low block with a dark foot", build([&](auto& m) {
         // The same last argument as the case before, on a block 0.2 high instead of 7.
         scenes::add_block(m, kTurned, {0, 0, 0}, {1, 0.2f, 1}, c, 0.5f);
       })},
      {"gable roof", build([&](auto& m) {
         scenes::add_gable(m, kTurned, {-3, 6, 0}, {3, 9, 10}, c);
       })},
      {"pyramid", build([&](auto& m) {
         scenes::add_pyramid(m, kTurned, {-1, 0, -2}, {1, 5, 2}, c);
       })},
      {"tapered post", build([&](auto& m) { scenes::add_post(m, kTurned, 0.4f, 0.2f, 9, 6, c); })},
      {"flat-topped mountain", build([&](auto& m) { scenes::add_post(m, kTurned, 300, 120, 200, 9, c); })},
      {"beam", build([&](auto& m) {
         scenes::add_beam(m, kTurned, {0, 0, 0}, {3, 8, -2}, 0.5f, 0.3f, c);
       })},
      {"upright beam", build([&](auto& m) {
         // This direction is parallel to the y axis, where a cross product with straight up gives
         // zero and cannot supply a sideways axis. The slanting beam above does not reach that
         // case.
         scenes::add_beam(m, kTurned, {0, 0, 0}, {0, 8, 0}, 0.5f, 0.3f, c);
       })},
      {"wheel", build([&](auto& m) {
         // A quarter turn about x, applied before the shared transform, carries the shape's y axis
         // onto z.
         scenes::add_unit(m, render::Shape::cylinder, render::Detail::coarse,
                          glm::rotate(kTurned, 1.5708f, Vec3(1, 0, 0)), c);
       })},
      {"two blocks sharing a face", build([&](auto& m) {
         // The top of the first block at y = 2 is the bottom of the second, so the edges round
         // that square belong to both solids. Such edges must not be reported as open.
         scenes::add_block(m, kTurned, {0, 0, 0}, {2, 2, 2}, c);
         scenes::add_block(m, kTurned, {0, 2, 0}, {2, 4, 2}, c);
       })},
  };
  for (const Case& k : cases) {
    const auto r = scenery_test::check_solids(k.mesh);
    EXPECT_EQ(r.open_edges, 0) << k.what;
    EXPECT_EQ(r.inward_solids, 0) << k.what;
    // An empty mesh has no open edges and no inward solids, so without this line a piece that
    // built nothing would pass.
    EXPECT_GT(r.solids, 0) << k.what;
  }
}

// The check itself: a face turned round, a face missing and a solid inside out are each caught.
TEST(BuildingKit, TheSolidCheckCatchesHolesAndFlippedFaces) {
  auto block = [] {
    render::MeshData m;
    scenes::add_block(m, kTurned, {0, 0, 0}, {2, 3, 4}, {1, 1, 1, 1});
    return m;
  };
  render::MeshData flipped = block(), holed = block(), inside_out = block();
  // Swapping two corners of a triangle reverses its winding. The two swaps turn the first two
  // triangles, which make up one face, and its border edges then no longer pair with those of the
  // neighbouring faces.
  std::swap(flipped.indices[1], flipped.indices[2]);
  std::swap(flipped.indices[4], flipped.indices[5]);
  // Six indices are two triangles, the whole last face.
  holed.indices.resize(holed.indices.size() - 6);
  // With every triangle reversed, neighbours agree with each other again, so no edge is open. Only
  // the inward count can tell this mesh from a good one, which is why both numbers are checked
  // below.
  for (std::size_t t = 0; t + 2 < inside_out.indices.size(); t += 3)
    std::swap(inside_out.indices[t + 1], inside_out.indices[t + 2]);
  EXPECT_GT(scenery_test::check_solids(flipped).open_edges, 0);
  EXPECT_GT(scenery_test::check_solids(holed).open_edges, 0);
  EXPECT_EQ(scenery_test::check_solids(inside_out).open_edges, 0);
  EXPECT_EQ(scenery_test::check_solids(inside_out).inward_solids, 1);
}

TEST(BuildingKit, APaneFacesTheSideItsEdgesTurnTo) {
  render::MeshData m;
  scenes::add_pane(m, glm::mat4(1), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1, 1});
  // Stops the test before the loop reads six indices from a shorter list.
  ASSERT_EQ(m.indices.size(), 6u);
  for (std::size_t t = 0; t < 6; t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    // The edges run along x and y, and x cross y is +z. Both triangles must wind that way, or half
    // of the pane would face backwards.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0);
  }
}

TEST(BuildingKit, ALotFrameNeverMirrors) {
  for (Vec3 away : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0.6f, 0, -0.8f)}) {
    const glm::mat4 f = scenes::lot_frame(Vec3(5, 0, 5), away);
    // A pure rotation has determinant 1 and a mirrored frame has -1, which would turn every solid
    // built in it inside out. The bound also rules out a frame that shrinks.
    EXPECT_GT(glm::determinant(glm::mat3(f)), 0.99f);
    // The third column is where the frame sends its local z axis. The directions have unit length,
    // so a dot product of 1 means that z points along the given one.
    EXPECT_NEAR(glm::dot(Vec3(f[2]), away), 1, 1e-5f);
  }
}

// Each environment's scenery round one course, built in a world that a window draws.
class Environments : public testing_support::WorldTest {
 protected:
  // Hashes of every mesh placed, by object path.
  std::map<std::string, std::uint64_t> build(Look look, unsigned seed) {
    reset_world();
    // Has to be set before the scenery is placed: a world that is not drawn gets no more than its
    // ground and sky, as the last test checks.
    world().device().drawn = true;
    // Every look is built round the same course, so differences between two results come from the
    // look or the seed.
    auto line = scenes::centre_line(scenes::courses_of("London")[0].points, 4);
    world().build([&] {
      auto& root = world().create_object("Root");
      scenes::place_scenery(world(), root, line, 16, look, seed);
    });
    std::map<std::string, std::uint64_t> hashes;
    // Renderers without a mesh are left out. Keying by path makes the comparison independent of
    // the order in which they are found; where two objects share a path, the later hash stays.
    for (auto* r : world().find_components<render::MeshRenderer>())
      if (r->mesh) hashes[path(r->object())] = scenes::mesh_hash(*r->mesh);
    return hashes;
  }
  // Recurses up to the topmost parent, giving names joined by slashes such as "Root/Ground".
  static std::string path(const engine::SceneObject& o) {
    return o.parent() ? path(*o.parent()) + "/" + o.name() : o.name();
  }
};

constexpr Look kLooks[] = {Look::london, Look::shanghai, Look::capetown, Look::countryside, Look::hills};

TEST_F(Environments, EverySolidTheyPlaceIsClosedAndFacesOutwards) {
  for (Look look : kLooks) {
    // The hashes are not needed here; the call is made for the world it leaves behind, which the
    // loop below searches.
    build(look, 7);
    int meshes = 0;
    for (auto* r : world().find_components<render::MeshRenderer>()) {
      // Double-sided meshes are not held to the closed-solid rule, so they are passed over.
      if (!r->mesh || r->mesh->double_sided) continue;
      const std::string name = r->object().name();
      if (name.ends_with("Lights")) continue;  // lit windows and signs are flat panes
      const auto report = scenery_test::check_solids(*r->mesh);
      EXPECT_EQ(report.open_edges, 0) << name << " look " << static_cast<int>(look);
      EXPECT_EQ(report.inward_solids, 0) << name << " look " << static_cast<int>(look);
      ++meshes;
    }
    // Guards against the two skips above leaving nothing to check, which would let the look pass
    // unexamined.
    EXPECT_GT(meshes, 3) << "look " << static_cast<int>(look);
  }
}

TEST_F(Environments, TheSameSeedBuildsTheSameMeshes) {
  for (Look look : kLooks) {
    // Each call resets the world, so the results are compared as stored hashes, not as live
    // meshes.
    const auto once = build(look, 7), again = build(look, 7), other = build(look, 8);
    EXPECT_EQ(once, again) << "look " << static_cast<int>(look);
    // One differing mesh or path is enough; parts that ignore the seed may stay the same.
    EXPECT_NE(once, other) << "look " << static_cast<int>(look);
  }
}

TEST_F(Environments, NothingButTheGroundIsBuiltWhenNothingDraws) {
  // Unlike build(), this leaves the drawn flag as the reset world has it.
  reset_world();
  auto line = scenes::centre_line(scenes::courses_of("London")[0].points, 4);
  world().build([&] {
    auto& root = world().create_object("Root");
    scenes::place_scenery(world(), root, line, 16, Look::london, 7);
  });
  for (auto* r : world().find_components<render::MeshRenderer>())
    EXPECT_TRUE(r->object().name() == "Ground" || r->object().name() == "Sky") << r->object().name();
}

}  // namespace
