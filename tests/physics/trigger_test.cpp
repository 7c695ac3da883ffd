// Trigger enters and exits: once per collider, with the collider's own object as `other`,
// delivered after the step, and nothing stale about destroyed objects.
#include "platform/engine/scene_object.h"
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Drives cars through trigger boxes, or places them inside, and compares the recorded calls with
// an exact list, where "+" marks an enter and "-" an exit. Comparing whole lists catches wrong
// order, repeats and missing calls at once. Later tests take a collider, a car or the trigger
// itself away while they overlap, which separates leaving, reported by an exit, from destruction,
// which is not reported. Small local components act from inside a callback to check what is still
// delivered afterwards.
class Triggers : public PhysicsTest {};

TEST_F(Triggers, TwoCarsPassingThroughEachEnterAndExitOnceWithTheirColliderObject) {
  auto calls = trigger_box(world(), "Finish", {0, 0, 0}, {2, 2, 2});
  // CarA starts 5 from the centre and CarB 7, at equal speeds, so A enters first. B is only 2
  // behind, less than the zone's width, so it enters before A has left. The opposite z offsets let
  // the cars pass side by side.
  auto& a = car(world(), "CarA", {-5, 0, -0.6f}, "BodyA");
  auto& b = car(world(), "CarB", {7, 0, 0.6f}, "BodyB");
  a.set_velocity({5, 0, 0});
  b.set_velocity({-5, 0, 0});
  wait(3);
  EXPECT_EQ(*calls, (Calls{"+BodyA", "+BodyB", "-BodyA", "-BodyB"}));
  EXPECT_GT(a.object().position().x, 5) << "passed through: triggers do not collide";
}

TEST_F(Triggers, OtherIsTheChildThatHoldsTheCollider) {
  struct Check : engine::Component {
    engine::SceneObject* root = nullptr;
    std::string tag;
    void on_trigger_enter(engine::SceneObject& other) override {
      tag = other.tag();
      // The car's collider sits two levels below its root, so the grandparent must be the car; the
      // check on the parent covers an object without one.
      root = other.parent() ? other.parent()->parent() : nullptr;
    }
  };
  auto& t = world().create_object("Finish");
  auto& c = t.add_component<BoxCollider>();
  c.isTrigger = true;
  c.size = Vec3(2);
  auto& check = t.add_component<Check>();
  auto& rb = car(world(), "Car", {-3, 0, 0}, "Body");
  rb.set_velocity({5, 0, 0});
  wait(1);
  EXPECT_EQ(check.tag, "Body1");
  EXPECT_EQ(check.root, &rb.object());
}

TEST_F(Triggers, EveryColliderOfABodyEntersOnItsOwn) {
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {2, 2, 2});
  auto& rb = car(world(), "Car", {-4, 0, 0}, "Body");
  auto& bumper = world().create_object("Bumper", &rb.object());
  // The sphere sits ahead of the body in the direction of travel, so it is first both into the
  // zone and out of it.
  bumper.set_local_position({0.8f, 0.25f, 0});
  bumper.add_component<SphereCollider>().radius = 0.2f;
  rb.set_velocity({4, 0, 0});
  wait(3);
  EXPECT_EQ(*calls, (Calls{"+Bumper", "+Body", "-Bumper", "-Body"}));
}

TEST_F(Triggers, EnterAndExitWithinOneFrameComeInOrder) {
  auto s = sim().settings();
  // The single one-second frame below needs 120 steps at the default rate. The default cap would
  // end it after 8, long before the car has crossed.
  s.max_substeps = 200;
  sim().set_settings(s);
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {2, 2, 2});
  auto& rb = car(world(), "Car", {-5, 0, 0}, "Body");
  frames(1);
  rb.set_velocity({10, 0, 0});
  // At 10 units per second the car goes from -5 to 5 in this one frame, so the enter and the exit
  // both happen before anything is delivered.
  frames(1, 1.0);
  EXPECT_EQ(*calls, (Calls{"+Body", "-Body"}));
}

TEST_F(Triggers, OnlyEnabledComponentsOfTheTriggersObjectAreCalled) {
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {2, 2, 2});
  auto muted = std::make_shared<Calls>();
  // A second log on the same object, switched off: the first one's two calls prove that events
  // came, so an empty list here is due to the switch.
  world().find_object("Zone")->add_component<TriggerLog>(muted).set_enabled(false);
  auto& rb = car(world(), "Car", {-3, 0, 0}, "Body");
  rb.set_velocity({5, 0, 0});
  wait(2);
  EXPECT_EQ(calls->size(), 2u);
  EXPECT_TRUE(muted->empty());
}

TEST_F(Triggers, AParkedCarThatFallsAsleepInsideStaysInside) {
  ground_box(world());
  auto calls = trigger_box(world(), "Zone", {0, 1, 0}, {4, 2, 4});
  auto& rb = car(world(), "Car", {0, 0.5f, 0}, "Body");
  // With gravity the car settles on the ground, which it must do before it can fall asleep.
  rb.useGravity = true;
  wait(6);
  // Stops the test here if the car is still awake, since the list below would then say nothing
  // about sleeping bodies.
  ASSERT_TRUE(rb.sleeping());
  EXPECT_EQ(*calls, (Calls{"+Body"}));
}

TEST_F(Triggers, StaticCollidersAndOtherTriggersAreNotSeenByAStaticTrigger) {
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {4, 4, 4});
  auto& wall = world().create_object("Wall");
  // The wall stays at the origin, inside the zone, so only the rule about static colliders can
  // keep the list empty.
  wall.add_component<BoxCollider>();
  auto other = trigger_box(world(), "Other", {0.5f, 0, 0}, {1, 1, 1});
  wait(1);
  EXPECT_TRUE(calls->empty());
  EXPECT_TRUE(other->empty());
}

TEST_F(Triggers, ATriggerOnACarSeesTheWorldButNotItsOwnCar) {
  auto& rb = car(world(), "Car", {0, 0, 0}, "Body");
  auto& sensor = world().create_object("Sensor", &rb.object());
  auto& s = sensor.add_component<SphereCollider>();
  // The sphere encloses its own car but ends at x 1.5, short of the wall at 3. After one second at
  // speed 2 it reaches 3.5 and touches the wall.
  s.radius = 1.5f;
  s.isTrigger = true;
  auto calls = std::make_shared<Calls>();
  sensor.add_component<TriggerLog>(calls);
  auto& wall = world().create_object("Wall");
  wall.set_position({3, 0, 0});
  wall.add_component<BoxCollider>();
  frames(5);
  EXPECT_TRUE(calls->empty());
  rb.set_velocity({2, 0, 0});
  wait(1);
  EXPECT_EQ(*calls, (Calls{"+Wall"}));
}

// Each way a collider can leave while it is inside, and whether the trigger hears of it.
struct LeaveCase {
  const char* name;
  void (*leave)(engine::World& w, RigidBody& car);
  void (*come_back)(engine::World& w, RigidBody& car);  // null: it cannot
  Calls expected;
};

// Looks the child up afresh on each call and dereferences it, so it may be used only while "Body"
// still exists.
SceneObject& body_of(RigidBody& car) {
  return *car.object().find_descendant("Body");
}

// Switching off sends an exit, and switching on again a new enter. Destruction sends no exit, as
// there is no longer an object to pass as `other`, and those cases have no way back.
const LeaveCase kLeaveCases[] = {
    {"collider's object deactivated",
     [](engine::World&, RigidBody& c) { body_of(c).set_active(false); },
     [](engine::World&, RigidBody& c) { body_of(c).set_active(true); },
     {"+Body", "-Body", "+Body"}},
    {"car deactivated",
     [](engine::World&, RigidBody& c) { c.object().set_active(false); },
     [](engine::World&, RigidBody& c) { c.object().set_active(true); },
     {"+Body", "-Body", "+Body"}},
    {"collider disabled",
     [](engine::World&, RigidBody& c) { body_of(c).get_component<BoxCollider>()->set_enabled(false); },
     [](engine::World&, RigidBody& c) { body_of(c).get_component<BoxCollider>()->set_enabled(true); },
     {"+Body", "-Body", "+Body"}},
    {"body disabled: its collider turns static, which a static trigger ignores",
     [](engine::World&, RigidBody& c) { c.set_enabled(false); },
     [](engine::World&, RigidBody& c) { c.set_enabled(true); },
     {"+Body", "-Body", "+Body"}},
    {"car destroyed", [](engine::World& w, RigidBody& c) { w.destroy(c.object()); }, nullptr, {"+Body"}},
    {"collider's object destroyed",
     [](engine::World& w, RigidBody& c) { w.destroy(body_of(c)); },
     nullptr,
     {"+Body"}},
    {"collider destroyed",
     [](engine::World& w, RigidBody& c) { w.destroy(*body_of(c).get_component<BoxCollider>()); },
     nullptr,
     {"+Body"}},
};

TEST_F(Triggers, ALeavingColliderExitsOnceUnlessItIsDestroyed) {
  for (const auto& c : kLeaveCases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since the earlier one may have lost its car or collider.
    reset_world();
    auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {4, 4, 4});
    auto& rb = car(world(), "Car", {0, 0, 0}, "Body");
    frames(2);
    c.leave(world(), rb);
    // More frames than one exit needs, so that a repeated exit would show in the list as well.
    frames(5);
    if (c.come_back) {
      c.come_back(world(), rb);
      frames(5);
    }
    EXPECT_EQ(*calls, c.expected);
  }
}

TEST_F(Triggers, DestroyingTheTriggerWithACarInsideCallsNothingMore) {
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {4, 4, 4});
  auto& rb = car(world(), "Car", {0, 0, 0}, "Body");
  frames(2);
  // The list is read after its zone is gone, so it must not be owned by the zone.
  world().destroy(*world().find_object("Zone"));
  rb.set_velocity({10, 0, 0});
  wait(1);
  EXPECT_EQ(*calls, (Calls{"+Body"}));
}

TEST_F(Triggers, NothingIsDeliveredAboutACarDestroyedByAnEarlierCallback) {
  struct Wrecker : engine::Component {
    // Destroys the whole car, not just the child that entered, while the enter for the second
    // trigger may still be waiting.
    void on_trigger_enter(engine::SceneObject& other) override { world().destroy(other.root()); }
  };
  auto& first = world().create_object("First");
  auto& c1 = first.add_component<BoxCollider>();
  c1.size = Vec3(2);
  c1.isTrigger = true;
  first.add_component<Wrecker>();
  auto second = trigger_box(world(), "Second", {0, 0, 0}, {2, 2, 2});
  car(world(), "Car", {0, 0, 0}, "Body");
  frames(3);
  EXPECT_TRUE(second->empty());
  EXPECT_EQ(world().find_object("Car"), nullptr);
}

TEST_F(Triggers, ACallbackMayDeactivateTheOtherAndGetsItsExitNextFrame) {
  struct Hider : engine::Component {
    int enters = 0, exits = 0;
    void on_trigger_enter(engine::SceneObject& other) override {
      ++enters;
      // Only deactivated, so the object still exists and can be passed to the exit; staying
      // inactive, it cannot enter again.
      other.set_active(false);
    }
    void on_trigger_exit(engine::SceneObject&) override { ++exits; }
  };
  auto& zone = world().create_object("Zone");
  auto& c = zone.add_component<BoxCollider>();
  c.isTrigger = true;
  c.size = Vec3(2);
  auto& hider = zone.add_component<Hider>();
  car(world(), "Car", {0, 0, 0}, "Body");
  frames(3);
  EXPECT_EQ(hider.enters, 1);
  EXPECT_EQ(hider.exits, 1);
}

TEST_F(Triggers, SwitchingATriggerOffSendsExitsAndBackOnEntersAgain) {
  auto calls = trigger_box(world(), "Zone", {0, 0, 0}, {4, 4, 4});
  car(world(), "Car", {0, 0, 0}, "Body");
  frames(2);
  auto* zone = world().find_object("Zone")->get_component<BoxCollider>();
  // The car does not move in this test, so each call after the first enter comes from a change to
  // the trigger.
  zone->set_enabled(false);
  frames(2);
  zone->set_enabled(true);
  frames(2);
  zone->isTrigger = false;  // now a solid box the car sits in
  frames(2);
  EXPECT_EQ(*calls, (Calls{"+Body", "-Body", "+Body", "-Body"}));
}

}  // namespace
}  // namespace physics_test
