// Ray queries: what they hit, what they pass through, and rays that are not rays.
#include <cmath>

#include "platform/physics/raycast.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using physics::raycast;

// Casts rays into small worlds built by the fixture and checks the object, point, normal and
// distance that come back. Several tests query, change one thing such as an option or an enabled
// flag, and query again, so that the two answers show what the change did. Refused input is judged
// by two signs together: an empty result and a log line.
class Rays : public PhysicsTest {};

TEST_F(Rays, HitTheGroundWithPointNormalDistanceAndObject) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh ground" : "box ground");
    reset_world();
    auto& ground = mesh ? ground_mesh(world(), 1) : ground_box(world(), 1);
    // Before any frame ran: a query picks up new colliders itself.
    auto hit = raycast(world(), {2, 11, 3}, {0, -5, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 2, 1e-4f);
    EXPECT_NEAR(hit->point.y, 1, 1e-4f);
    EXPECT_NEAR(hit->point.z, 3, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    // The start is at y 11 and the surface at y 1, so the distance is 10 although the direction
    // has length 5: reach and distance count world units, not multiples of the direction.
    EXPECT_NEAR(hit->distance, 10, 1e-4f);
    EXPECT_EQ(hit->object, &ground);
    EXPECT_EQ(hit->body, nullptr);
    EXPECT_FALSE(raycast(world(), {2, 11, 3}, {0, -1, 0}, 9.9f)) << "out of reach";
    EXPECT_FALSE(raycast(world(), {2, 11, 3}, {0, 1, 0}, 100)) << "away from it";
  }
}

TEST_F(Rays, TheNormalFacesTheRayFromUnderAMesh) {
  ground_mesh(world());
  auto hit = raycast(world(), {0, -5, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.y, -1, 1e-4f);
}

TEST_F(Rays, PassThroughTriggersUnlessAskedAndThroughIgnoredObjects) {
  ground_box(world());
  // The zone at y 5 lies above the car at y 2, so a ray falling from y 20 meets it first once
  // triggers count.
  trigger_box(world(), "Zone", {0, 5, 0}, {4, 2, 4});
  auto& rb = car(world(), "Car", {0, 2, 0}, "Body");
  auto first = [&](physics::RayOptions o) {
    auto hit = raycast(world(), {0, 20, 0}, {0, -1, 0}, 100, o);
    return hit ? hit->object->name() : std::string("nothing");
  };
  EXPECT_EQ(first({}), "Body");
  EXPECT_EQ(first({.hit_triggers = true}), "Zone");
  EXPECT_EQ(first({.ignore = &rb.object()}), "Ground");
  auto hit = raycast(world(), {0, 20, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, &rb);
  EXPECT_EQ(hit->collider, hit->object->get_component<BoxCollider>());
}

TEST_F(Rays, PassThroughCollidersSwitchedOffSinceTheLastFrame) {
  auto& ground = ground_box(world());
  auto& roof = world().create_object("Roof");
  roof.set_position({0, 5, 0});
  roof.add_component<BoxCollider>();
  // One frame lets the simulation take in both colliders, so the switches below change something
  // it already knows.
  frames(1);
  auto name = [&] {
    auto hit = raycast(world(), {0, 20, 0}, {0, -1, 0}, 100);
    return hit ? hit->object->name() : std::string("nothing");
  };
  EXPECT_EQ(name(), "Roof");
  // No frame runs between this switch and the query, so the query itself has to notice it.
  roof.set_active(false);
  EXPECT_EQ(name(), "Ground");
  ground.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_EQ(name(), "nothing");
  // Switched on again so that the miss below is due to the destruction alone.
  ground.get_component<BoxCollider>()->set_enabled(true);
  world().destroy(ground);
  EXPECT_EQ(name(), "nothing");
}

TEST_F(Rays, ThatAreNotRaysHitNothingAndSaySo) {
  ground_box(world());
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    Vec3 from, dir;
    float max;
  };
  const Case cases[] = {
      {"no direction", {0, 5, 0}, {0, 0, 0}, 10},
      {"start not finite", {nan, 5, 0}, {0, -1, 0}, 10},
      {"direction not finite", {0, 5, 0}, {0, -INFINITY, 0}, 10},
      {"negative reach", {0, 5, 0}, {0, -1, 0}, -1},
      {"NaN reach", {0, 5, 0}, {0, -1, 0}, nan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the line logged by an earlier one would satisfy the check.
    engine::log().clear();
    EXPECT_FALSE(raycast(world(), c.from, c.dir, c.max));
    EXPECT_TRUE(logged("raycast from"));
  }
  EXPECT_TRUE(raycast(world(), {0, 5, 0}, {0, -1, 0}, INFINITY)) << "an endless ray is fine";
}

}  // namespace
}  // namespace physics_test
