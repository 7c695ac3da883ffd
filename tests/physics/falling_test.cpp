// Bodies falling onto static ground and coming to rest, for each shape and ground kind, with
// the object's scale, rotation and collider offsets applied to the shape.
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/raycast.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Drops bodies onto ground whose top is at y = 0 and checks the height at which their objects
// settle. The first test compares box and mesh ground, the second runs a table of shapes, and the
// last moves the ground under a sleeping body. Loops reset the world for each case so that bodies
// cannot land on earlier ones.
class Falling : public PhysicsTest {};

TEST_F(Falling, BoxLandsOnBoxAndMeshGroundAndComesToRest) {
  for (bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh ground" : "box ground");
    reset_world();
    if (mesh)
      ground_mesh(world());
    else
      ground_box(world());
    // The mesh's two triangles meet along x = z, so at (5, -5) the whole box lands on one of them.
    auto& rb = box_body(world(), "Box", {5, 3, -5});
    frames(30);
    EXPECT_LT(rb.object().position().y, 3);
    EXPECT_LT(rb.velocity().y, -1) << "falling after half a second";
    wait(5);
    EXPECT_NEAR(rb.object().position().y, 0.5f, 0.05f);
    // Landing flat, it must not rock and creep away (on a mesh it did, by tens of centimetres).
    EXPECT_NEAR(rb.object().position().x, 5, 0.03f);
    EXPECT_NEAR(rb.object().position().z, -5, 0.03f);
    EXPECT_LT(glm::length(rb.velocity()), 0.01f);
    EXPECT_TRUE(rb.sleeping());
  }
}

struct RestCase {
  const char* name;
  void (*build)(SceneObject& root, engine::World& w);
  float rest_y;  // of the body's object
};

// rest_y is minus the height of the shape's lowest point relative to the object. A unit box
// reaches 0.5 below its object, which therefore rests at 0.5.
const RestCase kRestCases[] = {
    {"unit box", [](SceneObject& o, engine::World&) { o.add_component<BoxCollider>(); }, 0.5f},
    {"box on an object stretched in y",
     [](SceneObject& o, engine::World&) {
       o.set_local_scale({1, 2, 1});
       o.add_component<BoxCollider>();
     },
     1.0f},
    {"sphere on an object scaled 2",
     [](SceneObject& o, engine::World&) {
       o.set_local_scale(Vec3(2));
       o.add_component<SphereCollider>();
     },
     1.0f},
    {"capsule lying on its side",
     [](SceneObject& o, engine::World&) {
       // The quarter turn about z lays the long axis along x, so the radius of 0.4 sets the height
       // and the length of 3 does not matter.
       o.set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
       auto& c = o.add_component<CapsuleCollider>();
       c.radius = 0.4f;
       c.height = 3;
     },
     0.4f},
    {"box raised by its centre",
     [](SceneObject& o, engine::World&) {
       // The box spans 0.5 to 1.5 above the object, which ends 0.5 below the surface.
       o.add_component<BoxCollider>().center = {0, 1, 0};
     },
     -0.5f},
    {"box on a child of a scaled body",
     [](SceneObject& o, engine::World& w) {
       // The scale doubles offset and box alike: the centre is 2 above the body, the half height
       // 1, so the bottom is 1 above it.
       o.set_local_scale(Vec3(2));
       auto& child = w.create_object("Child", &o);
       child.set_local_position({0, 1, 0});
       child.add_component<BoxCollider>();
     },
     -1.0f},
};

TEST_F(Falling, EachShapeRestsWhereItsScaledShapeMeetsTheGround) {
  for (const auto& c : kRestCases) {
    SCOPED_TRACE(c.name);
    reset_world();
    ground_box(world());
    auto& o = world().create_object("Body");
    o.set_position({0, 4, 0});
    c.build(o, world());
    auto& rb = o.add_component<RigidBody>();
    wait(5);
    EXPECT_NEAR(o.position().y, c.rest_y, 0.05f);
    EXPECT_LT(glm::length(rb.velocity()), 0.02f);
  }
}

TEST_F(Falling, MovingTheGroundAfterwardsMovesWhatRaysAndBodiesMeet) {
  auto& ground = ground_box(world());
  auto& rb = box_body(world(), "Box", {0, 3, 0});
  wait(4);
  ASSERT_NEAR(rb.object().position().y, 0.5f, 0.05f);
  // The box must be asleep here, or the test would not show that moving the ground wakes it.
  ASSERT_TRUE(rb.sleeping());
  // The ground is 1 thick, so its top is now at -10 and the box's centre settles at -9.5. The ray
  // below starts at x = 5 to miss the box.
  ground.set_position({0, -10.5f, 0});
  wait(3);
  EXPECT_NEAR(rb.object().position().y, -9.5f, 0.05f);
  auto hit = physics::raycast(world(), {5, 20, 5}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, -10, 1e-3f);
}

}  // namespace
}  // namespace physics_test
