// What stands beside every course (barriers, lamps, tyre walls, the gantry and the finish's
// stand) and the solids it is built from.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "scenes/build_list.h"
#include "scenes/building_kit.h"
#include "scenes/course_bends.h"
#include "scenes/prop_stretches.h"
#include "scenes/race_layout.h"
#include "scenes/solids.h"
#include "scenes/street_furniture.h"
#include "scenes/tracks.h"
#include "scenes/wild_scenery.h"
#include "tests/scenery/solids.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

using scenes::mesh_hash;

// Five control points, the same on each call, give every swept case below one fixed line to
// follow. The 4 is the same second argument the race courses are built with further down.
std::vector<scenes::Frame> test_line() {
  return scenes::centre_line({{0, 0}, {160, 0}, {200, 90}, {60, 140}, {-40, 80}}, 4);
}

// Each shape is made twice from the same arguments. The first mesh is checked for open edges and
// inward-facing solids, and the hashes of both must match, so a shape that drew on changing state
// between calls would fail here.
TEST(CourseSolids, AreClosedWoundOutwardsAndTheSameForTheSameNumbers) {
  const auto line = test_line();
  const engine::Color a{0.2f, 0.4f, 0.2f, 1}, b{0.9f, 0.9f, 1, 1};
  // The barrier's cross-section, 0.6 wide at the foot, upright to 0.5, then sloping in to 0.4 at
  // its top of 1.2. The points run anticlockwise, and the last joins back to the first.
  const std::vector<engine::Vec2> barrier = {{0, 0}, {0.6f, 0}, {0.6f, 0.5f}, {0.4f, 1.2f}, {0, 1.2f}};
  struct Case {
    const char* name;
    // Kept as a function rather than a finished mesh so that the loop can build the shape a second
    // time. The lambdas capture the locals above by reference, so those must outlive the table.
    std::function<render::MeshData()> make;
  };
  const Case cases[] = {
      {"hexagonal prism", [&] { return scenes::prism(scenes::regular_polygon(6, 0.34f), 0, 0.9f, a, b); }},
      {"cone", [&] { return scenes::cone(9, 2, 1, 6, a, b); }},
      {"pine", [&] { return scenes::pine(10, 2.5f, 3, 8, a, a, b); }},
      {"smooth mound",
       [&] {
         return scenes::mound({8, 2, 5}, 8, 3, 0, 1, a, b);
       }},
      {"wobbly mound",
       [&] {
         return scenes::mound({3, 1.5f, 2.5f}, 6, 2, 0.45f, 9, a, b);
       }},
      {"barrier round a bend, right",
       [&] {
         return scenes::sweep(line, 30, 60, 1, 11, barrier, {a, b});
       }},
      {"barrier round a bend, left",
       [&] {
         // Only the sign of the 11 differs from the case before. Mirroring a section turns its
         // winding round, so each side needs its own check that the faces still point outwards.
         return scenes::sweep(line, 30, 60, 1, -11, barrier, {a, b});
       }},
      {"barrier past the lap line",
       [&] { return scenes::sweep(line, line.size() - 5, line.size() + 7, 3, 11, barrier, {a}); }},
  };
  for (const Case& c : cases) {
    const render::MeshData m = c.make();
    // An empty mesh has no open edges and no inward solids, so it would pass the checks below
    // without this one.
    ASSERT_FALSE(m.indices.empty()) << c.name;
    EXPECT_FALSE(m.double_sided) << c.name;
    const auto report = scenery_test::check_solids(m);
    EXPECT_EQ(report.open_edges, 0) << c.name;
    EXPECT_EQ(report.inward_solids, 0) << c.name;
    EXPECT_EQ(mesh_hash(m), mesh_hash(c.make())) << c.name;
  }
}

bool is_distance(scenes::Race r) {
  return r == scenes::Race::distance_vs1 || r == scenes::Race::distance_vs3 ||
         r == scenes::Race::position_vs3;
}

// Counts the object's own colliders of every kind derived from Collider, then adds those of its
// children, down to the last descendant.
int colliders_under(const engine::SceneObject& o) {
  int n = static_cast<int>(o.get_components<physics::Collider>().size());
  for (const auto* child : o.children()) n += colliders_under(*child);
  return n;
}

class CourseFurniture : public testing_support::WorldTest {};

// Every course of every race scene gets its gantry, lamps all round, a tyre wall at each
// marked bend and a grandstand or boards at the finish, the same each time it is built.
TEST_F(CourseFurniture, StandsOnEveryCourseOfEveryRaceScene) {
  for (const scenes::RaceScene& scene : scenes::kRaceScenes)
    for (const scenes::Course& course : scenes::courses_of(scene.name)) {
      // Levels are stored from 0, so level 0 is reported as "level 1".
      const std::string where = std::string(scene.name) + " level " + std::to_string(course.level + 1);
      auto line = scenes::centre_line(course.points, 4);
      const scenes::Grid grid = scenes::lay_out_grid(line, is_distance(course.race));
      // Each call makes its own track and prop collection on the shared line. The props must be
      // finished before the track is handed back, because the comparison below reads its "Props"
      // child.
      auto build = [&] {
        auto& track = world().create_object("Track");
        scenes::PropStretches props(world(), line);
        auto placed =
            scenes::place_course_furniture(world(), track, props, line, scenes::Look::london, grid.front, 5);
        props.finish(track);
        return std::pair{placed, &track};
      };
      reset_world();
      auto [placed, track] = build();
      EXPECT_TRUE(placed.gantry_placed) << where;
      const scenes::CourseArc arc(line);
      // Both steps are in whole numbers: an arc length of 1000 gives 20 from the division by 48,
      // then 40 / 3, so at least 13 lamps.
      EXPECT_GE(placed.lamps, static_cast<int>(arc.length() / 48) * 2 / 3) << where;
      const auto bends = scenes::marked_bends(line, grid.front);
      EXPECT_FALSE(bends.empty()) << where;
      // The bends are worked out from the same line and grid front that the furniture was given,
      // so the two counts can be compared.
      EXPECT_EQ(placed.tyre_walls.size(), bends.size()) << where;
      // This is a total over the course, not a minimum for each wall: three bends need 60 tyres
      // between them.
      EXPECT_GE(placed.tyres, 20 * static_cast<int>(bends.size())) << where;
      EXPECT_TRUE(placed.grandstand || placed.crowd_boards >= 8) << where;
      ASSERT_NE(track->child("Course Lights"), nullptr) << where;
      // Nothing of it is in the cars' way: it has no colliders at all.
      EXPECT_EQ(colliders_under(*track), 0) << where;

      // Built in the same world without a reset, since the first track must still exist to be
      // compared mesh by mesh.
      auto [again, track2] = build();
      EXPECT_EQ(again.lamps, placed.lamps);
      auto* props1 = track->child("Props");
      auto* props2 = track2->child("Props");
      ASSERT_TRUE(props1 && props2) << where;
      // The loop below uses one index for both lists, so a difference in length has to stop the
      // test here.
      ASSERT_EQ(props1->children().size(), props2->children().size()) << where;
      for (std::size_t k = 0; k < props1->children().size(); ++k)
        EXPECT_EQ(mesh_hash(*props1->children()[k]->get_component<render::MeshRenderer>()->mesh),
                  mesh_hash(*props2->children()[k]->get_component<render::MeshRenderer>()->mesh))
            << where << " " << props1->children()[k]->name();
      reset_world();
    }
}

// The Winter and Desert courses get their own country beside the road; the others none.
TEST_F(CourseFurniture, WinterAndDesertGetTheirCountry) {
  for (scenes::Look look : {scenes::Look::winter, scenes::Look::desert, scenes::Look::london}) {
    reset_world();
    const auto line = scenes::centre_line(scenes::courses_of("SampleScene").front().points, 4);
    auto& parent = world().create_object("Track");
    scenes::PropStretches props(world(), line);
    std::vector<scenes::Clearing> clearings;
    const scenes::WildScenery wild =
        scenes::place_wild_scenery(world(), parent, props, line, look, 3, clearings);
    switch (look) {
      case scenes::Look::winter:
        EXPECT_GT(wild.pines, 20);
        EXPECT_GT(wild.banks, 20);
        EXPECT_TRUE(wild.lake);
        ASSERT_EQ(clearings.size(), 1u);  // the lake's
        EXPECT_NE(parent.child("Frozen Lake"), nullptr);
        break;
      case scenes::Look::desert:
        EXPECT_GT(wild.cacti, 5);
        EXPECT_GT(wild.rocks, 5);
        EXPECT_GT(wild.dunes, 0);
        EXPECT_TRUE(wild.haze);
        EXPECT_NE(parent.child("Heat Haze"), nullptr);
        break;
      default:
        EXPECT_EQ(wild.pines + wild.banks + wild.rocks + wild.cacti + wild.dunes, 0);
        // Checked before the props are finished below, so it sees only what the scenery call
        // itself put under the parent.
        EXPECT_TRUE(parent.children().empty());
    }
    // Nothing stands on the road or in the lake.
    props.finish(parent);
    if (auto* stretches = parent.child("Props"))
      for (const auto* o : stretches->children())
        for (const Vec3& p : o->get_component<render::MeshRenderer>()->mesh->positions)
          if (p.y > 0.2f) {
            // Height is dropped so that the distance is measured on the ground, to the closest
            // sampled point of the centre line. Vertices no higher than 0.2 are left out of the
            // check.
            float nearest = 1e9f;
            for (const auto& f : line) nearest = std::min(nearest, glm::distance(Vec3(p.x, 0, p.z), f.point));
            ASSERT_GT(nearest, scenes::kWallOffset) << o->name();
          }
  }
}

// The furniture is built only where the world is drawn; a headless race keeps the walls'
// own meshes and builds none of it.
TEST_F(CourseFurniture, IsBuiltOnlyWhereTheWorldIsDrawn) {
  for (bool drawn : {false, true}) {
    reset_world();
    // Set before the scene change, because the level's objects are built during it and the outcome
    // depends on this flag.
    world().device().drawn = drawn;
    scenes::add_build_list(world().scenes());
    world().change_scene_now(world().scenes().by_name("Chapter1")->index);
    frames(1);
    EXPECT_EQ(world().find_object("Course Lights") != nullptr, drawn);
    auto* wall = world().find_object("Wall Left");
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall->get_component<physics::MeshCollider>(), nullptr);
    // The two sides are opposites: when drawn, the wall object has no renderer of its own, and
    // when headless it has one. Its collider is required both ways.
    EXPECT_EQ(wall->get_component<render::MeshRenderer>() == nullptr, drawn);
  }
}

}  // namespace
