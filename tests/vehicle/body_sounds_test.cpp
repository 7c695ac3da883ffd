// The sounds of a car's tyres and body: the skid sound follows the tyres' slide, the ground
// sound plays off the road, the impact sound takes the blows of walls and other cars.
#include <algorithm>

#include "platform/audio/sound.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

class BodySounds : public VehicleTest {
 protected:
  audio::SoundSource& sound(CarController& c, const char* name) {
    auto* o = vehicle::sound_child(c.object())->child(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->get_component<audio::SoundSource>();
  }
  // A wall across the way, `z` metres ahead of the start.
  void wall(float z) {
    auto& w = world().create_object("Wall");
    w.set_position(Vec3(0, 1, z));
    w.set_local_scale(Vec3(40, 2, 1));
    w.add_component<physics::BoxCollider>();
  }
};

TEST_F(BodySounds, AWallHitKnocksAsHardAsItWasAndTheKnockEnds) {
  flat_ground();
  wall(40);
  auto& c = car();
  auto& impact = sound(c, "Impact Sound");
  hold(Role::gas);
  float hardest = 0, contact = 0;
  bool played = false;
  for (int f = 0; f < 6 * 60; ++f) {
    frames(1);
    hardest = std::max(hardest, impact.impulse);
    contact = std::max(contact, c.contact().impulse);
    played = played || impact.isPlaying;
  }
  EXPECT_TRUE(played);
  // Into the wall at some 60 km/h: a blow of metres a second, and the reading that gave it.
  EXPECT_GT(hardest, 3);
  EXPECT_GT(contact, hardest * 500);
  EXPECT_FALSE(c.contact().with_car);
  hold(Role::gas, false);
  wait(3);
  EXPECT_EQ(impact.impulse, 0);
  EXPECT_FALSE(impact.isPlaying);
}

TEST_F(BodySounds, CarsThatTouchKnowItWasACar) {
  flat_ground();
  auto& a = car(Vec3(0, 0.6f, 0), 160, "A");
  car(Vec3(0, 0.6f, 30), 160, "B").set_controllable(false);
  auto& impact = sound(a, "Impact Sound");
  hold(Role::gas);
  bool with_car = false;
  float bump = 0, knock = 0;
  for (int f = 0; f < 6 * 60; ++f) {
    frames(1);
    with_car = with_car || (a.contact().with_car && a.contact().impulse > 0);
    bump = std::max(bump, impact.bump);
    knock = std::max(knock, impact.impulse);
  }
  EXPECT_TRUE(with_car);
  // Heard as a car's bump, not a wall's knock.
  EXPECT_GT(bump, 1);
  EXPECT_LT(knock, 0.2f * bump);
}

// The nitro roars for as long as the boost is held, and goes soon after it ends.
TEST_F(BodySounds, TheNitroBurnsForAsLongAsTheBoostIsHeld) {
  flat_ground();
  auto& c = car();
  auto& nitro = sound(c, "Effect Sound");
  hold(Role::gas);
  hold(Role::boost);
  for (int f = 0; f < 4 * 60; ++f) {
    frames(1);
    ASSERT_TRUE(nitro.isPlaying) << f;
    ASSERT_EQ(nitro.burn, 1) << f;
  }
  EXPECT_EQ(nitro.plays, 1);
  hold(Role::boost, false);
  frames(1);
  EXPECT_EQ(nitro.burn, 0);
  wait(1);
  EXPECT_FALSE(nitro.isPlaying);
  hold(Role::boost);
  frames(1);
  EXPECT_TRUE(nitro.isPlaying);
  EXPECT_EQ(nitro.plays, 2);
}

TEST_F(BodySounds, TheSkidSoundFollowsTheTyresOnHardCorneringAndBraking) {
  flat_ground();
  auto& c = car();
  auto& skid = sound(c, "Skid Sound");
  hold(Role::gas);
  wait(6);
  frames(1);
  EXPECT_EQ(skid.slip, 0);  // straight on at speed: the tyres grip
  EXPECT_EQ(skid.skid, 0);
  hold(Role::right);
  float slip = 0;
  for (int f = 0; f < 90; ++f) {
    frames(1);
    slip = std::max(slip, skid.slip);
  }
  EXPECT_GT(slip, 2);
  float widest = 0;
  for (const auto& w : c.wheels()) widest = std::max(widest, w.grounded ? w.slip_across : 0.0f);
  EXPECT_FLOAT_EQ(skid.slip, widest);
  hold(Role::right, false);
  hold(Role::gas, false);
  wait(2);
  hold(Role::gas);
  wait(6);
  hold(Role::gas, false);
  hold(Role::brake);
  float scrub = 0;
  bool heard = false;
  for (int f = 0; f < 60; ++f) {
    frames(1);
    scrub = std::max(scrub, skid.skid);
    heard = heard || skid.isPlaying;
  }
  // Braking hard at speed, the tyres scrub at their limit and the skid sound plays.
  EXPECT_GT(scrub, 2);
  EXPECT_TRUE(heard);
}

TEST_F(BodySounds, OffTheRoadTheGroundSoundPlaysWhatTheWheelsRollOn) {
  struct Case {
    physics::Surface surface;
    bool heard;
  };
  for (const Case& k : {Case{physics::Surface::paved, false}, Case{physics::Surface::gravel, true},
                        Case{physics::Surface::snow, true}}) {
    SCOPED_TRACE(static_cast<int>(k.surface));
    auto& g = world().create_object("Ground");
    g.set_position(Vec3(0, -0.5f, 0));
    g.set_local_scale(Vec3(8000, 1, 8000));
    g.add_component<physics::BoxCollider>().surface = k.surface;
    auto& c = car();
    auto& ground = sound(c, "Ground Sound");
    hold(Role::gas);
    wait(3);
    EXPECT_EQ(ground.isPlaying, k.heard);
    EXPECT_EQ(ground.surface, static_cast<int>(k.surface));
    // All four wheels off the road: the whole speed.
    EXPECT_NEAR(ground.rolling, k.heard ? c.forward_speed() : 0.0f, 0.5f);
    hold(Role::gas, false);
    hold(Role::brake);
    for (int f = 0; f < 10 * 60 && c.speed > 1; ++f) frames(1);
    hold(Role::brake, false);  // before it backs up
    wait(1);
    EXPECT_FALSE(ground.isPlaying);  // standing still: nothing rolls
    world().destroy(c.object());
    world().destroy(g);
    frames(1);
  }
}

// The ground a car stands on can go from under it mid-drive (a prop destroyed, the scenery
// replaced): the wheels find what lies below, and the ground sound hears that instead.
TEST_F(BodySounds, TheGroundGoingFromUnderADrivingCarLeavesItOnWhatLiesBelow) {
  auto& g = world().create_object("Ground");
  g.set_position(Vec3(0, -0.5f, 0));
  g.set_local_scale(Vec3(8000, 1, 8000));
  g.add_component<physics::BoxCollider>().surface = physics::Surface::gravel;
  auto& pad = world().create_object("Snow Pad");
  pad.set_position(Vec3(0, 0.15f, 0));
  pad.set_local_scale(Vec3(40, 0.3f, 4000));
  pad.add_component<physics::BoxCollider>().surface = physics::Surface::snow;
  auto& c = car(Vec3(0, 0.9f, 0));
  auto& ground = sound(c, "Ground Sound");
  hold(Role::gas);
  wait(2);
  ASSERT_EQ(ground.surface, static_cast<int>(physics::Surface::snow));
  world().destroy(pad);
  const float before = c.forward_speed();
  for (int f = 0; f < 60; ++f) frames(1);
  EXPECT_EQ(ground.surface, static_cast<int>(physics::Surface::gravel));
  EXPECT_TRUE(ground.isPlaying);
  EXPECT_EQ(c.grounded_wheels(), 4);
  EXPECT_GT(c.forward_speed(), before);  // still driving on
  EXPECT_NEAR(c.object().position().y, 0.6f, 0.3f);
}

}  // namespace
}  // namespace vehicle_test
