// Kinematic bodies follow their objects and push others; switching kinematic works both ways;
// game code moving a dynamic body teleports it.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Switches bodies between kinematic and dynamic and moves their objects from outside, then checks
// which side wins: the object's position or the simulation. Changes are followed by at least one
// frame before the results are read, since the step is what carries them over.
class Kinematic : public PhysicsTest {};

TEST_F(Kinematic, SwitchingOffMakesItFallAndOnAgainFreezesIt) {
  auto& rb = box_body(world(), "Box", {0, 10, 0});
  rb.isKinematic = true;
  frames(60);
  EXPECT_EQ(rb.object().position(), Vec3(0, 10, 0));

  rb.isKinematic = false;
  frames(30);
  float y = rb.object().position().y;
  EXPECT_LT(y, 9.5f);
  EXPECT_LT(rb.velocity().y, -3);

  rb.isKinematic = true;
  frames(1);
  // Read again after the frame in which the switch takes effect, so that the frozen height is what
  // gets compared.
  y = rb.object().position().y;
  frames(60);
  EXPECT_EQ(rb.object().position().y, y);
  EXPECT_EQ(rb.velocity(), Vec3(0));

  // And back: it starts from rest where it was frozen, not with the speed it had before.
  rb.isKinematic = false;
  frames(1);
  // One frame of gravity adds about 0.16, while the speed before freezing was beyond 3.
  EXPECT_GT(rb.velocity().y, -0.5f);
  EXPECT_LT(rb.object().position().y, y);
}

TEST_F(Kinematic, FollowsItsObjectAndPushesDynamicBodiesAside) {
  ground_box(world());
  auto& box = box_body(world(), "Box", {0, 0.5f, 0});
  auto& pusher = box_body(world(), "Pusher", {-3, 1, 0}, {1, 2, 3});
  pusher.isKinematic = true;
  for (int i = 0; i < 180; ++i) {
    // 180 steps of 2/60 make 6 units at 2 per second, from x = -3 to 3. The pusher's face ends at
    // 3.5, so the box's centre should be near 4.
    pusher.object().set_position(pusher.object().position() + Vec3(2.0f / 60, 0, 0));
    frames(1);
  }
  EXPECT_NEAR(pusher.object().position().x, 3, 1e-3f);
  EXPECT_GT(box.object().position().x, 3.4f) << "pushed ahead of the pusher's face";
  EXPECT_GT(pusher.velocity().x, 1.9f) << "a moving kinematic body reports its speed";
}

TEST_F(Kinematic, MovingADynamicBodysObjectTeleportsItKeepingItsSpeed) {
  auto& rb = box_body(world(), "Box", {0, 100, 0});
  frames(60);
  Vec3 v = rb.velocity();
  // This also puts back the height lost in the first second; one more frame at that speed costs
  // well under 1.
  rb.object().set_position({50, 100, 0});
  frames(1);
  EXPECT_NEAR(rb.object().position().x, 50, 1e-3f);
  EXPECT_GT(rb.object().position().y, 99);
  EXPECT_LT(rb.velocity().y, v.y) << "still falling, a little faster";
}

TEST_F(Kinematic, TeleportPlacesABodyWhoseObjectHasAParent) {
  auto& parent = world().create_object("Parent");
  parent.set_position({0, 50, 0});
  auto& child = world().create_object("Box", &parent);
  child.add_component<BoxCollider>();
  auto& rb = child.add_component<RigidBody>();
  frames(30);
  float fallen = 50 - child.position().y;
  EXPECT_GT(fallen, 1);
  // The target is in world space: taken relative to the parent at y = 50, the child would end at
  // 70.
  rb.teleport({5, 20, 5}, Quat(1, 0, 0, 0));
  frames(1);
  EXPECT_NEAR(child.position().x, 5, 1e-3f);
  EXPECT_NEAR(child.position().y, 20, 0.2f);
}

}  // namespace
}  // namespace physics_test
