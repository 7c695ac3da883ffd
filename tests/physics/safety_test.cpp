// Absurd values are repaired with a log line, and a body whose state goes bad or that leaves
// the world is taken out and reported, never writing NaN into its object.
#include <cmath>

#include "platform/physics/sanitize.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Feeds non-finite and extreme values into bodies, colliders, settings and meshes, runs some
// frames, and checks both the repaired state and the log line. The tests on lost bodies shrink the
// world extent first, so that a fast body crosses it within a few frames, and then bring the body
// back by moving its object or by teleporting it.
class Safety : public PhysicsTest {};

// At namespace scope, so the lambdas in the case table can use it without a capture; with one they
// would not convert to plain function pointers.
const float kNan = std::nanf("");

TEST_F(Safety, AbsurdFieldsAreRepairedInPlaceWithALogLine) {
  struct Case {
    const char* name;
    void (*spoil)(RigidBody& rb);
    bool (*repaired)(RigidBody& rb);
    const char* line;
  };
  const Case cases[] = {
      {"NaN mass", [](RigidBody& rb) { rb.mass = kNan; }, [](RigidBody& rb) { return rb.mass == 1; },
       "RigidBody.mass on \"Box\" was nan; using 1"},
      {"negative mass", [](RigidBody& rb) { rb.mass = -5; }, [](RigidBody& rb) { return rb.mass == 0.001f; },
       "RigidBody.mass on \"Box\" was -5; using 0.001"},
      {"infinite drag", [](RigidBody& rb) { rb.drag = INFINITY; }, [](RigidBody& rb) { return rb.drag == 0; },
       "RigidBody.drag on \"Box\" was inf; using 0"},
      {"bad box size",
       [](RigidBody& rb) {
         // Each component is repaired by itself: -1 is raised to 0.001, NaN becomes 1, and the
         // valid 2 stays.
         rb.object().get_component<BoxCollider>()->size = {-1, kNan, 2};
       },
       [](RigidBody& rb) { return rb.object().get_component<BoxCollider>()->size == Vec3(0.001f, 1, 2); },
       "BoxCollider.size on \"Box\" was (-1, nan, 2); using (0.001, 1, 2)"},
      {"NaN centre",
       [](RigidBody& rb) {
         rb.object().get_component<BoxCollider>()->center = {kNan, 0, 0};
       },
       [](RigidBody& rb) { return rb.object().get_component<BoxCollider>()->center == Vec3(0); },
       "Collider.center on \"Box\" was (nan, 0, 0); using (0, 0, 0)"},
      {"NaN velocity",
       [](RigidBody& rb) {
         rb.set_velocity({kNan, 0, 0});
       },
       [](RigidBody& rb) { return rb.velocity() == Vec3(0); },
       "RigidBody.velocity on \"Box\" was (nan, 0, 0); using (0, 0, 0)"},
      {"light speed",
       [](RigidBody& rb) {
         // A finite but excessive speed is cut to 1000, while the NaN velocity above falls back to
         // zero.
         rb.set_velocity({3e8f, 0, 0});
       },
       [](RigidBody& rb) { return std::fabs(rb.velocity().x - 1000) < 1e-3f; },
       "RigidBody.velocity on \"Box\" was (3e+08, 0, 0); using (1000, 0, 0)"},
      {"NaN force",
       [](RigidBody& rb) {
         rb.add_force({0, kNan, 0});
       },
       [](RigidBody& rb) { return rb.velocity() == Vec3(0); },
       "RigidBody force on \"Box\" was (0, nan, 0); using (0, 0, 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    auto& rb = box_body(world(), "Box", {0, 10, 0});
    // Without gravity a repaired velocity or force leaves the body exactly at rest, which the
    // comparisons with Vec3(0) need.
    rb.useGravity = false;
    frames(1);
    engine::log().clear();
    c.spoil(rb);
    // Two frames, so that a repair which failed to stick would log a second time and break the
    // count of one.
    frames(2);
    EXPECT_TRUE(c.repaired(rb));
    EXPECT_EQ(engine::log().count(c.line), 1u) << "once, not every frame";
    EXPECT_TRUE(physics::finite(rb.object().position()));
  }
}

TEST_F(Safety, ABodyLeavingTheWorldIsReportedOnceAndComesBackWhenMoved) {
  auto s = sim().settings();
  s.world_extent = 100;
  sim().set_settings(s);
  auto& rb = box_body(world(), "Box", {0, 10, 0});
  int reports = 0;
  RigidBody* reported = nullptr;
  sim().on_body_lost([&](RigidBody& b) {
    ++reports;
    reported = &b;
  });
  frames(1);
  // At 1000 units per second the body covers about 16.7 in a 60 Hz frame, so it passes the extent
  // of 100 after about six frames, well within the 30 that follow.
  rb.set_velocity({0, 0, 1000});
  frames(30);
  EXPECT_TRUE(rb.lost());
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(reported, &rb);
  Vec3 at = rb.object().position();
  EXPECT_TRUE(physics::finite(at));
  // The object keeps a place inside the extent; the position that crossed it is not written back.
  EXPECT_LE(std::fabs(at.z), 100);
  frames(30);
  EXPECT_EQ(rb.object().position(), at) << "out of the simulation";
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(logged("RigidBody on \"Box\" left the world"));

  rb.object().set_position({0, 10, 0});
  frames(1);
  EXPECT_FALSE(rb.lost());
  EXPECT_LT(rb.object().position().y, 10);
  // One frame of gravity gives only about -0.16 (two steps of 9.81/120), so a value below -1 would
  // mean that old motion was kept.
  EXPECT_GT(rb.velocity().y, -1) << "back at rest";
}

TEST_F(Safety, TeleportingABodyThatIsLostAtItsLastPlaceBringsItBack) {
  auto s = sim().settings();
  s.world_extent = 50;
  sim().set_settings(s);
  auto& rb = box_body(world(), "Box", {0, 45, 0});
  rb.set_velocity({0, 200, 0});
  frames(10);
  ASSERT_TRUE(rb.lost());
  // The pose is the one the object already has, so no difference in position can reveal the move;
  // the call itself must end the lost state.
  rb.teleport(rb.object().position(), rb.object().rotation());
  frames(1);
  EXPECT_FALSE(rb.lost());
}

TEST_F(Safety, ANaNWrittenIntoABodysObjectIsIgnoredAndOverwritten) {
  auto& rb = box_body(world(), "Box", {0, 10, 0});
  frames(10);
  rb.object().set_position({kNan, 0, 0});
  frames(1);
  EXPECT_TRUE(physics::finite(rb.object().position()));
  // Below 10 shows that the body went on falling from its own state instead of being reset by the
  // bad write.
  EXPECT_LT(rb.object().position().y, 10);
  EXPECT_TRUE(logged("is not finite; ignored"));
}

TEST_F(Safety, NonFiniteSettingsAreRefused) {
  auto s = sim().settings();
  s.rate = std::nan("");
  // A finite value out of range is handled too: -3 becomes 1, the smallest count the test expects,
  // and not the default cap.
  s.max_substeps = -3;
  s.gravity = {0, kNan, 0};
  sim().set_settings(s);
  EXPECT_EQ(sim().settings().rate, 120);
  EXPECT_EQ(sim().settings().max_substeps, 1);
  EXPECT_EQ(sim().settings().gravity, Vec3(0, -9.81f, 0));
  EXPECT_TRUE(logged("setting rate was nan; using 120"));
}

TEST_F(Safety, MeshesWithBadTrianglesKeepTheGoodOnes) {
  auto& g = world().create_object("Ground");
  auto& m = g.add_component<MeshCollider>();
  // Thirteen indices make four triangles and one left over. The first two form the ground square,
  // the third uses corner 4, which is NaN, the fourth uses index 9 of only five corners, and the
  // final 7 belongs to no triangle.
  m.set_mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {kNan, 0, 0}},
             {0, 2, 1, 0, 3, 2, 0, 4, 1, 0, 9, 1, 7});
  EXPECT_EQ(m.triangle_count(), 2);
  EXPECT_TRUE(logged("2 triangle(s) with a bad index or corner"));
  EXPECT_TRUE(logged("1 index(es) past the last triangle"));
  // A box coming to rest at y 0.5 shows that the two kept triangles still collide.
  auto& rb = box_body(world(), "Box", {0, 2, 0});
  wait(3);
  EXPECT_NEAR(rb.object().position().y, 0.5f, 0.05f);

  world().create_object("Empty").add_component<MeshCollider>();
  frames(2);
  EXPECT_EQ(engine::log().count("MeshCollider on \"Empty\" has no triangles; it collides with nothing"), 1u);
}

}  // namespace
}  // namespace physics_test
