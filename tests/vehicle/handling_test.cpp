// Handling tuning: the set-up saved and loaded, wheels, suspension distance and camber.
#include <string>
#include <vector>

#include "platform/prefs/store.h"
#include "platform/vehicle/chassis.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Handling = VehicleTest;

TEST_F(Handling, LoadingRestoresExactlyWhatWasSaved) {
  auto& c = car();
  c.SetFrontCamber(-3.14159274f);
  c.SetRearCamber(7.77f);
  c.SetFrontSuspensionDistances(0.123456f);
  c.SetRearSuspensionDistances(0.5432101f);
  c.steerAngle = 27.3f;
  c.maxspeed = 187.123459f;
  const std::vector<float CarController::*> set_up = {&CarController::frontCamber,
                                                      &CarController::rearCamber,
                                                      &CarController::frontSuspensionDistance,
                                                      &CarController::rearSuspensionDistance,
                                                      &CarController::steerAngle,
                                                      &CarController::maxspeed};
  std::vector<float> saved;
  for (auto f : set_up) saved.push_back(c.*f);
  c.SaveHandling();
  EXPECT_TRUE(prefs::has_key("vehicle.Car.frontCamber"));
  c.SetFrontCamber(1);
  c.SetRearCamber(1);
  c.SetFrontSuspensionDistances(0.3f);
  c.SetRearSuspensionDistances(0.3f);
  c.steerAngle = 40;
  c.maxspeed = 90;
  c.ChangeWheels(3);
  c.LoadHandling();
  for (std::size_t i = 0; i < set_up.size(); ++i) EXPECT_EQ(c.*set_up[i], saved[i]) << i;
  EXPECT_EQ(c.wheelModel, 3);  // wheels are sold apart: not part of the set-up
  EXPECT_TRUE(engine::log().recent().empty());
}

TEST_F(Handling, ASetUpBelongsToTheCatalogueCarWhateverItsObjectIsCalled) {
  auto& showroom = car(Vec3(0, 0.6f, 0), 160, "Player Car 2");
  auto& racer = car(Vec3(5, 0.6f, 0), 160, "Coupe Racer");
  auto& rally = car(Vec3(10, 0.6f, 0), 160, "Player Car 4");
  showroom.catalogue_id = racer.catalogue_id = "coupe";
  rally.catalogue_id = "rally";
  showroom.SetFrontCamber(5);
  showroom.SaveHandling();
  EXPECT_FLOAT_EQ(prefs::get_float("vehicle.coupe.frontCamber"), 5);
  EXPECT_FALSE(prefs::has_key("vehicle.Player Car 2.frontCamber"));
  racer.LoadHandling();
  EXPECT_EQ(racer.frontCamber, 5);
  rally.LoadHandling();  // nothing saved for it: it keeps its own
  EXPECT_EQ(rally.frontCamber, 0);
  EXPECT_EQ(rally.maxspeed, 160);
  // A scene that renames its car object keeps the player's set-up.
  racer.object().set_name("Blue Coupe");
  racer.SetFrontCamber(0);
  racer.LoadHandling();
  EXPECT_EQ(racer.frontCamber, 5);
}

TEST_F(Handling, ASetUpStoredUnderTheFormerNameMovesUnderTheIdOnce) {
  auto& c = car(Vec3(0, 0.6f, 0), 160, "Blue Coupe");
  c.catalogue_id = "coupe";
  c.former_name = "Player Car 2";
  prefs::set_float("vehicle.Player Car 2.frontCamber", -3.5f);
  prefs::set_float("vehicle.Player Car 2.steerAngle", 28);
  prefs::set_float("vehicle.Player Car 2.maxspeed", 150);
  prefs::set_float("vehicle.coupe.maxspeed", 176);  // saved since: it wins
  c.LoadHandling();
  EXPECT_EQ(c.frontCamber, -3.5f);
  EXPECT_EQ(c.steerAngle, 28);
  EXPECT_EQ(c.maxspeed, 176);
  EXPECT_EQ(c.rearCamber, 0);  // never saved anywhere
  for (const char* setting : {"frontCamber", "steerAngle", "maxspeed"}) {
    EXPECT_FALSE(prefs::has_key(std::string("vehicle.Player Car 2.") + setting)) << setting;
    EXPECT_TRUE(prefs::has_key(std::string("vehicle.coupe.") + setting)) << setting;
  }
  EXPECT_FALSE(prefs::has_key("vehicle.coupe.rearCamber"));
  EXPECT_FLOAT_EQ(prefs::get_float("vehicle.coupe.frontCamber"), -3.5f);
  const std::string moved = "the set-up saved for \"Player Car 2\" is now kept as \"coupe\"";
  EXPECT_EQ(engine::log().count(moved), 1u);
  // Read once: a former key written again later (an older game run on the same store) is dropped
  // without overriding the id's.
  prefs::set_float("vehicle.Player Car 2.frontCamber", 9);
  c.LoadHandling();
  EXPECT_EQ(c.frontCamber, -3.5f);
  EXPECT_FALSE(prefs::has_key("vehicle.Player Car 2.frontCamber"));
  EXPECT_EQ(engine::log().count(moved), 1u);
}

TEST_F(Handling, StoredValuesOutOfRangeAreBroughtBackWhenLoaded) {
  auto& c = car();
  prefs::set_float("vehicle.Car.frontCamber", 99);
  prefs::set_float("vehicle.Car.rearSuspensionDistance", std::nanf(""));
  prefs::set_float("vehicle.Car.maxspeed", -1);
  c.LoadHandling();
  EXPECT_EQ(c.frontCamber, 10);
  EXPECT_EQ(c.rearSuspensionDistance, 0.2f);
  EXPECT_EQ(c.maxspeed, 0);
  EXPECT_TRUE(logged("\"Car\" front camber 99 is not within -10..10; using 10"));
  EXPECT_TRUE(logged("\"Car\" top speed -1 is not within 0..500; using 0"));
}

TEST_F(Handling, ChangingWheelsFitsTheModelAndAWheelOutsideTheListDoesNothing) {
  flat_ground();
  auto& c = car();
  c.ChangeWheels(0);
  wait(2);
  const float street_height = c.object().position().y;
  const auto& rally = vehicle::changeable_wheels()[3];
  c.ChangeWheels(3);
  EXPECT_EQ(c.wheelModel, 3);
  auto* tyre = c.object().find_descendant("Wheel FL")->child("Tyre");
  EXPECT_FLOAT_EQ(tyre->local_scale().x, 2 * rally.radius);
  EXPECT_FLOAT_EQ(tyre->local_scale().y, rally.width);
  wait(2);
  // Bigger wheels, a higher car.
  EXPECT_NEAR(c.object().position().y - street_height, rally.radius - vehicle::changeable_wheels()[0].radius,
              0.005f);
  for (int bad : {-1, static_cast<int>(vehicle::changeable_wheels().size())}) {
    engine::log().clear();
    c.ChangeWheels(bad);
    EXPECT_EQ(c.wheelModel, 3);
    EXPECT_EQ(engine::log().count("\"Car\" has no wheel model " + std::to_string(bad) + "; there are 6"), 1u);
  }
}

TEST_F(Handling, ALongerSuspensionRaisesTheCarAtOnce) {
  flat_ground();
  auto& c = car();
  wait(2);
  const float low = c.object().position().y;
  c.SetFrontSuspensionDistances(0.5f);
  c.SetRearSuspensionDistances(0.5f);
  wait(4);
  // The springs give the same share of their length under the car's weight.
  EXPECT_NEAR(c.object().position().y - low, (0.5f - 0.2f) * 0.65f, 0.01f);
  EXPECT_EQ(c.grounded_wheels(), 4);
  EXPECT_NEAR(c.wheels()[0].length, 0.5f * 0.65f, 0.01f);
}

TEST_F(Handling, CamberChangesTheSidewaysGripAndTheWheelsLean) {
  struct Case {
    float degrees, low, high;
  };
  // A little camber corners better, a lot stands the tyre on its edge.
  const Case grip[] = {{0, 1, 1}, {-3, 1.03f, 1.06f}, {3, 1.03f, 1.06f}, {-10, 0.75f, 0.85f}};
  for (const Case& k : grip) {
    EXPECT_GE(vehicle::Chassis::camber_grip(k.degrees), k.low) << k.degrees;
    EXPECT_LE(vehicle::Chassis::camber_grip(k.degrees), k.high) << k.degrees;
  }
  flat_ground();
  auto& c = car();
  c.SetFrontCamber(-4);
  c.SetRearCamber(2);
  frames(2);
  auto lean = [&](const char* wheel) {
    return (c.object().find_descendant(wheel)->local_rotation() * Vec3(0, 1, 0)).x;
  };
  // Negative camber leans the wheel tops in towards the car, positive out.
  EXPECT_GT(lean("Wheel FL"), 0.05f);
  EXPECT_LT(lean("Wheel FR"), -0.05f);
  EXPECT_LT(lean("Wheel RL"), -0.02f);
  EXPECT_GT(lean("Wheel RR"), 0.02f);
}

TEST_F(Handling, TooMuchCamberCostsCorneringSpeed) {
  // The same car on the same circle at full lock: with the tyres on their edges it runs wider
  // and slower.
  float radius[2];
  for (int k = 0; k < 2; ++k) {
    reset_world();
    flat_ground();
    auto& c = car(Vec3(0, 0.6f, 0), 90);
    c.SetFrontCamber(k == 0 ? 0 : -10);
    c.SetRearCamber(k == 0 ? 0 : -10);
    hold(Role::gas);
    hold(Role::right);
    wait(12);
    auto* rb = c.object().get_component<physics::RigidBody>();
    radius[k] = glm::length(rb->velocity()) / std::max(std::fabs(rb->angular_velocity().y), 1e-3f);
  }
  EXPECT_GT(radius[1], radius[0] * 1.05f);
}

}  // namespace
}  // namespace vehicle_test
