// Bodies and colliders joining and leaving the simulation as components and objects come and
// go, and changes to their fields taking effect at the next frame.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/reflect.h"
#include "platform/physics/raycast.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Adds, disables, destroys and edits bodies and colliders while the simulation runs, and checks
// that it keeps up. Outcomes are read in three ways: from where objects end up, from rays, and
// from Bullet's own count of collision objects. Most changes are given a frame or more to take
// effect, but some rays are cast straight after a change and must already see it.
class Lifecycle : public PhysicsTest {
 protected:
  // What a ray straight down from high above (x, z) meets first.
  std::string below(float x = 0, float z = 0) {
    // The ray covers y = 500 down to -500, so a body that has fallen a little is still found.
    auto hit = physics::raycast(world(), {x, 500, z}, {0, -1, 0}, 1000);
    return hit ? hit->object->name() : "nothing";
  }
};

TEST_F(Lifecycle, ADeactivatedBodyLeavesTheSimulationAndComesBackAtRest) {
  ground_box(world());
  auto& rb = box_body(world(), "Box", {0, 20, 0});
  frames(30);
  auto& o = rb.object();
  o.set_active(false);
  frames(1);
  // Taken a frame after the deactivation, so the 60 frames that follow must leave it exactly
  // unchanged.
  Vec3 at = o.position();
  frames(60);
  EXPECT_EQ(o.position(), at);
  EXPECT_EQ(below(), "Ground");
  EXPECT_FALSE(sim().bullet_body(rb)->isInWorld());

  // Moved while out of the simulation: on its return the body must start from this place, not from
  // where it left.
  o.set_position({0, 10, 0});
  o.set_active(true);
  frames(1);
  EXPECT_EQ(below(), "Box");
  // One frame of gravity gives about -0.16. The speed from the first 30 frames, near -5, would
  // fail this.
  EXPECT_GT(rb.velocity().y, -0.2f) << "starts again from rest";
  EXPECT_NEAR(o.position().y, 10, 0.01f);
  wait(3);
  EXPECT_NEAR(o.position().y, 0.5f, 0.05f);
}

TEST_F(Lifecycle, BodiesOnADeactivatedGroundFallAndDestroyedOnesAreGone) {
  auto& ground = ground_box(world());
  auto& rb = box_body(world(), "Box", {0, 1, 0});
  wait(4);
  // The ground and the box, one collision object each. The count drops to 1 and then 0 as they
  // leave.
  EXPECT_EQ(sim().dynamics().getNumCollisionObjects(), 2);
  ASSERT_TRUE(rb.sleeping()) << "Bullet would leave it asleep in the air";
  ground.set_active(false);
  wait(1);
  // A second of free fall covers nearly 5 units, so -2 is passed with room to spare.
  EXPECT_LT(rb.object().position().y, -2);
  EXPECT_EQ(sim().dynamics().getNumCollisionObjects(), 1);
  world().destroy(rb.object());
  frames(2);
  EXPECT_EQ(sim().dynamics().getNumCollisionObjects(), 0);
}

TEST_F(Lifecycle, ACollidersBodyIsTheNearestEnabledRigidBodyAbove) {
  auto& root = world().create_object("Car");
  root.set_position({0, 5, 0});
  auto& rb = root.add_component<RigidBody>();
  rb.useGravity = false;
  // Lets the body enter the simulation without a collider, so that the child's collider really is
  // a late addition.
  frames(1);
  // Added later on a child: becomes part of the body, hit as the child.
  auto& child = world().create_object("Roof", &root);
  child.set_local_position({0, 1, 0});
  child.add_component<SphereCollider>();
  // No frame runs between adding the collider and this ray, so the query itself has to see the new
  // shape.
  auto hit = physics::raycast(world(), {0, 50, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &child);
  EXPECT_EQ(hit->body, &rb);
  // Body at 5, child 1 above it, sphere radius 0.5: the top is at 6.5.
  EXPECT_NEAR(hit->point.y, 6.5f, 1e-3f);
  EXPECT_EQ(sim().body_of(*sim().bullet_body(rb)), &rb);

  // Without the body the collider is static: it stays where it is.
  world().destroy(rb);
  frames(30);
  hit = physics::raycast(world(), {0, 50, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &child);
  EXPECT_EQ(hit->body, nullptr);
  EXPECT_EQ(child.position().y, 6);
}

TEST_F(Lifecycle, AChildBodyOwnsItsOwnCollidersAndFallsWithoutBeingDragged) {
  auto& parent = world().create_object("Trailer");
  parent.set_position({0, 5, 0});
  auto& child = world().create_object("Load", &parent);
  child.set_local_position({3, 0, 0});
  child.add_component<BoxCollider>();
  // Enrolled before its parent's body: it must still be placed after its parent moved.
  auto& b = child.add_component<RigidBody>();
  parent.add_component<BoxCollider>();
  auto& a = parent.add_component<RigidBody>();
  // Both rays are cast before any frame has run, so the colliders must already be assigned to
  // their own bodies.
  auto at_parent = physics::raycast(world(), {0, 50, 0}, {0, -1, 0}, 100);
  auto at_child = physics::raycast(world(), {3, 50, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(at_parent && at_child);
  EXPECT_EQ(at_parent->body, &a);
  EXPECT_EQ(at_child->body, &b);
  frames(30);
  EXPECT_LT(parent.position().y, 4);
  // Both fall the same distance. If the parent's motion were added to the child's own fall, the
  // child would drop twice as far and end up lower.
  EXPECT_NEAR(child.position().y, parent.position().y, 1e-4f);
  EXPECT_NEAR(child.position().x, 3, 1e-4f);
}

TEST_F(Lifecycle, ResizingACollider) {
  ground_box(world());
  auto& rb = box_body(world(), "Box", {0, 0.5f, 0});
  wait(1);
  // Height 3 puts the centre at 1.5. The scale of 2 set further down makes the box 6 high and
  // moves the centre to 3. Both times the box grows into the ground and has to be pushed up.
  rb.object().get_component<BoxCollider>()->size = {1, 3, 1};
  wait(2);
  EXPECT_NEAR(rb.object().position().y, 1.5f, 0.05f);
  rb.object().set_local_scale({1, 2, 1});
  wait(2);
  EXPECT_NEAR(rb.object().position().y, 3, 0.05f);
}

TEST_F(Lifecycle, AGroundTurnedTriggerLetsBodiesThrough) {
  auto& ground = ground_box(world());
  auto& rb = box_body(world(), "Box", {0, 0.5f, 0});
  wait(1);
  // The box may be asleep on the ground by now, and must start falling all the same.
  ground.get_component<BoxCollider>()->isTrigger = true;
  wait(1);
  EXPECT_LT(rb.object().position().y, -2);
}

TEST_F(Lifecycle, TheConsoleCanSetTheFieldsThatMatter) {
  auto& rb = box_body(world(), "Box", {0, 10, 0});
  // Fields are looked up by name in the type's reflection data. The first group must have a setter
  // as well; for the others it is enough that they exist.
  const auto& type = RigidBody::static_type();
  for (const char* f :
       {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "velocity", "angularVelocity"})
    EXPECT_TRUE(type.find_field(f) && type.find_field(f)->set) << f;
  EXPECT_TRUE(type.find_field("lost"));
  for (const auto* t : {&BoxCollider::static_type(), &SphereCollider::static_type(),
                        &CapsuleCollider::static_type(), &MeshCollider::static_type()})
    EXPECT_TRUE(t->find_field("isTrigger") && t->find_field("center")) << t->name;
  EXPECT_TRUE(BoxCollider::static_type().find_field("size"));
  EXPECT_TRUE(SphereCollider::static_type().find_field("radius"));
  EXPECT_TRUE(CapsuleCollider::static_type().find_field("height"));
  EXPECT_TRUE(MeshCollider::static_type().find_field("triangleCount"));

  // Kinematic is set through reflection, and the unchanged height after half a second proves that
  // the setter reached the simulation.
  ASSERT_TRUE(type.find_field("isKinematic")->set(&rb, engine::Value::boolean(true)));
  frames(30);
  EXPECT_EQ(rb.object().position().y, 10);
  type.find_field("isKinematic")->set(&rb, engine::Value::boolean(false));
  type.find_field("useGravity")->set(&rb, engine::Value::boolean(false));
  // Without gravity, a speed of 1 for 60 frames moves the box 1 unit along x and leaves its height
  // exactly at 10. The small tolerance on x leaves room for drag and rounding.
  type.find_field("velocity")->set(&rb, engine::Value::vec3({1, 0, 0}));
  frames(60);
  EXPECT_NEAR(rb.object().position().x, 1, 0.02f);
  EXPECT_EQ(rb.object().position().y, 10);
}

}  // namespace
}  // namespace physics_test
