// The car controller: top speed, switching it off and on, the pedals, steering, boost, the
// kinematic switch, sounds and the controls the package finds or adds.
#include "platform/audio/sound.h"
#include "platform/render/mesh.h"
#include "platform/vehicle/engine_note.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Controller = VehicleTest;

// One gas pedal drives all three cars for 40 seconds, so their own top speeds are what sets them
// apart. The car with 80 must end between 72 and 81.6. The start places at x = 0, 12 and 24 keep
// them in separate lanes.
TEST_F(Controller, TopSpeedSetsHowFastTheCarGoesOnAStraight) {
  flat_ground();
  const float tops[] = {80, 140, 220};
  CarController* cars[3];
  for (int i = 0; i < 3; ++i) cars[i] = &car(Vec3(12.0f * static_cast<float>(i), 0.6f, 0), tops[i]);
  hold(Role::gas);
  wait(40);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(tops[i]);
    EXPECT_GT(cars[i]->speed, 0.9f * tops[i]);
    EXPECT_LT(cars[i]->speed, 1.02f * tops[i]);
    EXPECT_EQ(cars[i]->grounded_wheels(), 4);
  }
}

TEST_F(Controller, ALoweredTopSpeedIsFollowedAtOnce) {
  flat_ground();
  auto& c = car();
  hold(Role::gas);
  wait(15);
  // Stops the test if the car never got this fast, because the bounds below would then say nothing
  // about slowing down. From above 140 to below 100 in two seconds is a loss of more than 40 with
  // the gas still held.
  ASSERT_GT(c.speed, 140);
  // Written straight to the field, with no setter called, so the controller has to take the new
  // limit from the field while it runs.
  c.maxspeed = 60;
  wait(2);
  EXPECT_LT(c.speed, 100);  // held back hard, not left to roll down
  wait(2);
  EXPECT_LT(c.speed, 63);
  // The lower bound catches a limit that overshoots: the car has to be held near 60, not braked to
  // a halt.
  EXPECT_GT(c.speed, 50);
  c.maxspeed = 120;
  wait(8);
  EXPECT_GT(c.speed, 100);
}

TEST_F(Controller, SwitchedOffTheCarIgnoresThePedalsAndSwitchedOnItDrivesAgain) {
  flat_ground();
  auto& c = car();
  wait(1);  // settled on its wheels
  c.set_controllable(false);
  hold(Role::gas);
  // Taken after the car has settled. A car put down at 0.6 and resting near 0.34 sinks 0.26, which
  // alone would exceed the 0.2 allowed below.
  const Vec3 start = c.object().position();
  wait(3);
  EXPECT_LT(c.speed, 1);
  EXPECT_LT(glm::length(c.object().position() - start), 0.2f);
  // The gas has stayed down since before the switch, so the car must pick up a pedal that is
  // already held, without a fresh press.
  c.set_controllable(true);
  wait(3);
  EXPECT_GT(c.speed, 40);
}

TEST_F(Controller, TheBoostPushesHarderThanTheEngineAndPastTheTopSpeed) {
  flat_ground();
  auto& plain = car(Vec3(0, 0.6f, 0), 100, "Plain");
  auto& boosted = car(Vec3(12, 0.6f, 0), 100, "Boosted");
  auto& nitro = world().create_object("Nitro").add_component<vehicle::TouchControl>();
  nitro.role = Role::boost;
  nitro.pressed = true;
  // Both cars share the gas pedal and the top speed of 100, and the boost is given to this one
  // alone, so any difference in speed comes from the boost.
  boosted.boost = &nitro;
  hold(Role::gas);
  wait(3);
  EXPECT_GT(boosted.speed, plain.speed + 10);
  wait(20);
  EXPECT_LT(plain.speed, 101);
  EXPECT_GT(boosted.speed, 110);
  nitro.pressed = false;  // back to the engine alone: down to the top speed again
  wait(6);
  EXPECT_LT(boosted.speed, 103);
}

// forward_speed() is signed, which lets one brake pedal be followed through braking (positive),
// reversing (negative) and rolling out to zero. The gas is let go before the brake goes down, so
// the two pedals never work against each other here.
TEST_F(Controller, TheBrakeStopsTheCarAndThenBacksItUp) {
  flat_ground();
  auto& c = car();
  hold(Role::gas);
  wait(4);
  ASSERT_GT(c.forward_speed(), 15);
  hold(Role::gas, false);
  hold(Role::brake);
  wait(2.5);
  EXPECT_LT(c.forward_speed(), 0);  // stopped, and now reversing
  wait(6);
  EXPECT_LT(c.forward_speed(), -5);
  EXPECT_GT(c.forward_speed(), -8.5f);  // reverse is slow
  hold(Role::brake, false);
  wait(25);
  EXPECT_NEAR(c.forward_speed(), 0, 0.05f);  // it rolls to a stop and stays there
}

TEST_F(Controller, TheTailLightsBurnBrighterWhileTheCarBrakes) {
  flat_ground();
  auto& c = car();
  auto* lamps = c.object().find_descendant("Tail Lights")->get_component<render::MeshRenderer>();
  hold(Role::gas);
  wait(2);
  const float driving = lamps->color.r;
  hold(Role::gas, false);
  hold(Role::brake);
  wait(0.3);
  // The lamps are compared while the car still moves forward, so the brighter colour belongs to
  // braking and not to the reversing that the same pedal brings on later.
  ASSERT_GT(c.forward_speed(), 1);  // still rolling forward
  EXPECT_GT(lamps->color.r, driving * 1.2f);
  hold(Role::brake, false);
  wait(0.1);
  // Exact equality on purpose: letting go must bring back the very same colour, so no rounding may
  // build up from one braking to the next.
  EXPECT_EQ(lamps->color.r, driving);
}

TEST_F(Controller, SteeringFollowsTheSteeringMode) {
  struct Case {
    vehicle::SteeringMode mode;
    float tilt;
    bool left, right;
    int turns;  // -1 left, 0 straight, 1 right
  };
  using M = vehicle::SteeringMode;
  // In buttons mode the tilt has no say, as the third row shows with a full tilt and no turn. In
  // tilt mode the keys still work, and a held key wins over the tilt.
  const Case cases[] = {
      {M::buttons, 0, false, true, 1},
      {M::buttons, 0, true, false, -1},
      {M::buttons, 1, false, false, 0},
      {M::tilt, 1, false, false, 1},
      {M::tilt, -0.8f, false, false, -1},
      {M::tilt, 0, true, false, -1},
      // A key held against the tilt steers its own way instead of cancelling out.
      {M::tilt, 1, true, false, -1},
      {M::tilt, -1, false, true, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(&k - cases));
    // A fresh world for each case puts the new car back to facing +z, which the reading of
    // heading_x depends on.
    reset_world();
    flat_ground();
    vehicle::set_steering_mode(k.mode);
    vehicle::set_tilt(k.tilt);
    auto& c = car();
    hold(Role::gas);
    // Both keys are given a state in each case, pressed or released, so a key from the case before
    // cannot stay down.
    hold(Role::left, k.left);
    hold(Role::right, k.right);
    wait(3);
    // The x of a unit forward vector is the sine of the heading. Multiplied by turns it is
    // positive for the expected side: -0.5 on a left turn gives 0.5. The 0.3 asked for is a turn
    // of about 17 degrees.
    float heading_x = c.object().forward().x;  // the car started facing +z; +x is to its right
    if (k.turns == 0)
      EXPECT_NEAR(heading_x, 0, 0.01f);
    else
      EXPECT_GT(heading_x * static_cast<float>(k.turns), 0.3f);
  }
  // The mode and the tilt are set through free functions, not on a car or a world, so the last
  // case's tilt of -1 is cleared here rather than left for another test.
  vehicle::set_steering_mode(M::tilt);
  vehicle::set_tilt(0);
}

TEST_F(Controller, AKinematicCarStaysWhereItIsAndReleasedItDropsOntoItsWheels) {
  flat_ground();
  auto& c = car(Vec3(0, 5, 0));
  auto& o = c.object();
  vehicle::set_kinematic(o, true);
  EXPECT_TRUE(vehicle::is_kinematic(o));
  hold(Role::gas);
  wait(2);
  EXPECT_FLOAT_EQ(o.position().y, 5);
  EXPECT_FLOAT_EQ(o.position().z, 0);
  EXPECT_EQ(c.speed, 0);
  vehicle::set_kinematic(o, false);
  hold(Role::gas, false);
  wait(3);
  EXPECT_FALSE(vehicle::is_kinematic(o));
  EXPECT_NEAR(o.position().y, 0.34f, 0.03f);
  EXPECT_EQ(c.grounded_wheels(), 4);
  // The body's own switch is the same switch.
  o.get_component<physics::RigidBody>()->isKinematic = true;
  // The body's flag was set behind the controller's back, and a frame has to run before the
  // controller's own field is expected to follow it.
  frames(1);
  EXPECT_TRUE(c.kinematic);
}

TEST_F(Controller, TheSoundChildAndTheSoundModeSilenceTheCar) {
  flat_ground();
  auto& c = car();
  auto* sounds = vehicle::sound_child(c.object());
  ASSERT_NE(sounds, nullptr);
  auto* engine_sound = sounds->child("Engine Sound")->get_component<audio::SoundSource>();
  frames(2);
  EXPECT_TRUE(engine_sound->isPlaying);
  sounds->set_active(false);
  frames(2);
  EXPECT_FALSE(engine_sound->isPlaying);
  sounds->set_active(true);
  frames(1);
  EXPECT_TRUE(engine_sound->isPlaying);

  // Unlike switching off the sound child, which is given frames to take effect, this call must
  // stop the sound before it returns. The three frames after it check that the running car does
  // not start it again.
  c.set_sound(false);
  EXPECT_FALSE(engine_sound->isPlaying);
  frames(3);
  EXPECT_FALSE(engine_sound->isPlaying);
  EXPECT_TRUE(engine_sound->mute);
  c.set_sound(true);
  frames(1);
  EXPECT_TRUE(engine_sound->isPlaying);
  EXPECT_FALSE(engine_sound->mute);

  // A frozen car, on show or paused, has its engine off.
  vehicle::set_kinematic(c.object(), true);
  frames(1);
  EXPECT_FALSE(engine_sound->isPlaying);
}

// The revolutions a design's engine note gives over a run up from a standstill to past its top
// speed and back down, a frame of 1 km/h at a time.
struct GearRun {
  // Both are filled in the order driven, so up[k] is the value at k km/h while down begins at top
  // + 20 and ends at standstill. For a top speed of 150 each holds 171 values.
  std::vector<float> up, down;  // rpm at 0, 1, 2 ... km/h
  int up_changes = 0, down_changes = 0;
};

// One EngineNote serves the whole run, so the gear reached on the way up carries over to the way
// down. The count starts from gear 0 and rises by one for a frame whose gear differs, however far
// it jumps, so skipped gears show up as too few changes.
GearRun run_through_gears(int design, float top) {
  audio::SoundSource sound;
  sound.design = design;
  vehicle::EngineNote note;
  GearRun r;
  int gear = 0;
  for (int kmh = 0; kmh <= static_cast<int>(top) + 20; ++kmh) {
    note.tune(sound, static_cast<float>(kmh), 1, top, 1.0f / 60);
    r.up.push_back(sound.rpm);
    if (note.gear() != gear) ++r.up_changes;
    gear = note.gear();
  }
  // Starts again at the highest speed with the throttle closed, so that speed is sounded twice,
  // first under load and then without.
  for (int kmh = static_cast<int>(top) + 20; kmh >= 0; --kmh) {
    note.tune(sound, static_cast<float>(kmh), 0, top, 1.0f / 60);
    r.down.push_back(sound.rpm);
    if (note.gear() != gear) ++r.down_changes;
    gear = note.gear();
  }
  return r;
}

TEST(EngineNote, EachDesignClimbsThroughItsGearsToTheRedlineAndDropsAtEachChange) {
  for (int design = 0; design < 6; ++design) {
    SCOPED_TRACE(design);
    const vehicle::Gearbox& box = vehicle::gearbox(design);
    for (float top : {150.0f, 200.0f, 420.0f}) {
      SCOPED_TRACE(top);
      GearRun r = run_through_gears(design, top);
      EXPECT_EQ(r.up_changes, box.gears - 1);
      EXPECT_EQ(r.down_changes, box.gears - 1);
      int drops = 0;
      for (std::size_t k = 1; k < r.up.size(); ++k) {
        if (r.up[k] < r.up[k - 1]) {
          ++drops;
          // With a redline of 7000, say, a fall has to start above 6650 and lose more than a
          // tenth, so from 6700 it must land below 6030.
          EXPECT_LT(r.up[k], 0.9f * r.up[k - 1]);  // a change is heard, not a wobble
          EXPECT_GT(r.up[k - 1], 0.95f * box.redline);
        }
        EXPECT_LE(r.up[k], 1.05f * box.redline);
        // With the throttle open the idle's wander may not dip below idle_rpm, even at 0 km/h. On
        // the way down the throttle is closed, so the last value is given room on both sides.
        EXPECT_GE(r.up[k], box.idle_rpm);
      }
      // As many falls as gear changes means the revs fall nowhere else, not even in the 20 km/h
      // past the top speed.
      EXPECT_EQ(drops, box.gears - 1);
      // At its top speed the engine is at the redline in top gear.
      EXPECT_NEAR(r.up[static_cast<std::size_t>(top)], box.redline, 0.02f * box.redline);
      EXPECT_NEAR(r.down.back(), box.idle_rpm, 1.5f * box.idle_wobble);
    }
  }
  // The designs are not one engine: a muscle car revs lowest, the hypercar highest.
  EXPECT_LT(vehicle::gearbox(2).redline, vehicle::gearbox(0).redline);
  EXPECT_GT(vehicle::gearbox(5).redline, vehicle::gearbox(4).redline);
  // Addresses are compared: a design outside 0..5 gets design 0's own gearbox, at either end.
  // Building a car treats such numbers differently and clamps them, so there 9 becomes 5.
  EXPECT_EQ(&vehicle::gearbox(-1), &vehicle::gearbox(0));
  EXPECT_EQ(&vehicle::gearbox(6), &vehicle::gearbox(0));
}

TEST(EngineNote, AStandingEngineWandersRoundItsIdleAndBadInputIsHeldInRange) {
  audio::SoundSource sound;
  sound.design = 2;
  vehicle::EngineNote note;
  const vehicle::Gearbox& box = vehicle::gearbox(2);
  // Starting values outside any real reading, so the first frame replaces both.
  float low = 1e9f, high = 0;
  for (int frame = 0; frame < 120; ++frame) {
    note.tune(sound, 0, 0, 170, 1.0f / 60);
    low = std::min(low, sound.rpm);
    high = std::max(high, sound.rpm);
    EXPECT_FLOAT_EQ(sound.pitch, sound.rpm / box.idle_rpm);
  }
  // A wander reaching idle_wobble to either side would span 2 times idle_wobble. The bounds of 0.5
  // and 2.5 leave room for a wander that misses its extremes in these two seconds.
  EXPECT_GT(high - low, 0.5f * box.idle_wobble);
  EXPECT_LT(high - low, 2.5f * box.idle_wobble);
  EXPECT_NEAR((high + low) / 2, box.idle_rpm, box.idle_wobble);
  struct Case {
    float speed, throttle, top, dt;
  };
  // The same note takes all four cases in turn, so a NaN kept in its state by the first would also
  // spoil the ones after it.
  for (const Case& c : {Case{NAN, NAN, NAN, NAN}, Case{1e30f, -3, -5, 1e9f}, Case{-120, 0.5f, 0, -1},
                        Case{INFINITY, INFINITY, INFINITY, INFINITY}}) {
    note.tune(sound, c.speed, c.throttle, c.top, c.dt);
    EXPECT_TRUE(std::isfinite(sound.rpm));
    EXPECT_GE(sound.rpm, box.idle_rpm - box.idle_wobble);
    EXPECT_LE(sound.rpm, 1.05f * box.redline);
    EXPECT_GE(sound.load, 0);
    EXPECT_LE(sound.load, 1);
  }
}

TEST_F(Controller, TheCarGivesItsEngineSoundItsDesignsRevsAndLoad) {
  flat_ground();
  auto& c = car();
  auto* engine_sound =
      vehicle::sound_child(c.object())->child("Engine Sound")->get_component<audio::SoundSource>();
  const vehicle::Gearbox& box = vehicle::gearbox(engine_sound->design);
  frames(2);
  EXPECT_NEAR(engine_sound->rpm, box.idle_rpm, box.idle_wobble);
  EXPECT_FLOAT_EQ(engine_sound->load, 0);
  hold(Role::gas);
  wait(3);
  EXPECT_GT(engine_sound->rpm, 1.3f * box.idle_rpm);
  EXPECT_LE(engine_sound->rpm, 1.05f * box.redline);
  EXPECT_FLOAT_EQ(engine_sound->pitch, engine_sound->rpm / box.idle_rpm);
  EXPECT_FLOAT_EQ(engine_sound->load, 1);
}

TEST_F(Controller, EachCarsSoundsCarryItsDesign) {
  for (int model : {0, 3, 5, 9, -2}) {
    vehicle::CarSpec design;
    design.model = model;
    auto& built = vehicle::build_car(world(), design);
    for (const char* name : {"Engine Sound", "Skid Sound", "Effect Sound"})
      EXPECT_EQ(vehicle::sound_child(built)->child(name)->get_component<audio::SoundSource>()->design,
                std::clamp(model, 0, 5))
          << model << " " << name;
  }
}

TEST_F(Controller, TheActivePlayerVehicleIsTheActivePlayersCar) {
  auto& first = car(Vec3(0, 0.6f, 0), 160, "First");
  auto& second = car(Vec3(10, 0.6f, 0), 160, "Second");
  vehicle::CarSpec design;
  design.name = "Computer";
  // Built without the player flag, so it must never be the answer: with both player cars inactive
  // the result is null, not this car.
  vehicle::build_car(world(), design);
  EXPECT_EQ(vehicle::active_player_vehicle(world()), &first);
  first.object().set_active(false);
  EXPECT_EQ(vehicle::active_player_vehicle(world()), &second);
  second.object().set_active(false);
  EXPECT_EQ(vehicle::active_player_vehicle(world()), nullptr);
}

TEST_F(Controller, MissingControlsAreAddedWhereTheSceneHasControls) {
  for (bool scene_has_a_pedal : {true, false}) {
    SCOPED_TRACE(scene_has_a_pedal);
    reset_world();
    // No role is set, yet the car is expected to take this control as its gas. The other four,
    // left, right, brake and boost, then have to be added.
    if (scene_has_a_pedal) world().create_object("Gas Pedal").add_component<vehicle::TouchControl>();
    vehicle::CarSpec design;
    design.player = true;
    auto& c = *vehicle::controller_of(vehicle::build_car(world(), design));
    frames(2);
    auto* added = world().find_object("Driving Controls");
    EXPECT_EQ(added != nullptr, scene_has_a_pedal);
    EXPECT_EQ(static_cast<bool>(c.gas), scene_has_a_pedal);
    // Without a control in the scene c.gas stays null, and the checks below would follow it.
    if (!scene_has_a_pedal) continue;
    EXPECT_EQ(c.gas->object().name(), "Gas Pedal");
    ASSERT_TRUE(c.left && c.right && c.brake && c.boost);
    EXPECT_EQ(c.left->role, Role::left);
    EXPECT_EQ(c.boost->role, Role::boost);
    EXPECT_EQ(added->get_components<vehicle::TouchControl>().size(), 4u);
    // Asked again, nothing more is added.
    EXPECT_EQ(vehicle::driving_controls(world(), Role::right).size(), 1u);
  }
}

TEST_F(Controller, ValuesOutsideTheirRangesAreBroughtBackAndTheCarStaysFinite) {
  struct Case {
    float CarController::*field;
    float value, expected;
    const char* what;
  };
  // Values that are not finite go back to a default, finite ones to the nearest end of the range:
  // an infinite front camber becomes 0, not 10, while a rear camber of -45 becomes -10.
  const float nan = std::nanf(""), inf = INFINITY;
  const Case cases[] = {
      {&CarController::maxspeed, nan, 160, "top speed"},
      {&CarController::maxspeed, -20, 0, "top speed"},
      {&CarController::maxspeed, 1e9f, 500, "top speed"},
      {&CarController::frontCamber, inf, 0, "front camber"},
      {&CarController::rearCamber, -45, -10, "rear camber"},
      {&CarController::frontSuspensionDistance, -1, 0.05f, "front suspension distance"},
      {&CarController::rearSuspensionDistance, nan, 0.2f, "rear suspension distance"},
      {&CarController::steerAngle, 500, 50, "steering lock"},
  };
  flat_ground();
  auto& c = car();
  hold(Role::gas);
  hold(Role::right);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Three cases share the words "top speed", so an earlier message left in the log could pass
    // for this case's own.
    engine::log().clear();
    c.*k.field = k.value;
    // A value written straight to a field is corrected when a frame runs. The setter at the end of
    // the test has to correct it at once, with no frame between.
    frames(1);
    EXPECT_EQ(c.*k.field, k.expected);
    EXPECT_TRUE(logged(std::string("\"Car\" ") + k.what));
    wait(0.5);
    EXPECT_TRUE(finite(c.object().position()));
  }
  engine::log().clear();
  c.SetFrontCamber(nan);
  EXPECT_EQ(c.frontCamber, 0);
  EXPECT_TRUE(logged("\"Car\" front camber nan is not within -10..10; using 0"));
}

}  // namespace
}  // namespace vehicle_test
