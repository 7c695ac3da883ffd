// Paint and rims: trying, buying, the tuning sliders, and showing what was bought in the
// garage and in a race.
#include <limits>

#include "game/garage/SceneCustomization.h"
#include "game/garage/car_look.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

using PaintRims = GarageTest;

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(PaintRims, TryingAColourPaintsOnlyTheCarOnShowAndBuyingRecordsIt) {
  prefs::set_int("selectedcar", 3);
  start();
  forget_sounds();
  cm->SetPaint(2);
  EXPECT_EQ(body_color(3), (engine::Color{0, 0, 1, 1}));
  for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(body_color(i), kGrey);
  EXPECT_EQ(cm->PaintIndex, 2);
  EXPECT_EQ(cm->PaintPriceText->text, "500");
  prefs::set_int("coin", 500);
  cm->BuyPaint();
  EXPECT_EQ(prefs::get_int("Car3paint"), 2);
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_EQ(clips(), (std::vector<std::string>{"carpaint", "claim"}));
}

TEST_F(PaintRims, BuyingPaintWithoutTryingRecordsTheEditorIndex) {
  start([](CanvasManager& c) { c.PaintIndex = 3; });
  prefs::set_int("coin", 900);
  cm->BuyPaint();
  EXPECT_EQ(prefs::get_int("Car0paint"), 3);
  EXPECT_EQ(prefs::get_int("coin"), 400);
}

TEST_F(PaintRims, FreePaintShowsNoPriceAndAShortBalanceBuysNothing) {
  start([](CanvasManager& c) { c.PaintPrice = 0; });
  prefs::set_int("coin", 0);
  cm->SetPaint(1);
  EXPECT_EQ(cm->PaintPriceText->text, "");
  cm->BuyPaint();
  EXPECT_EQ(prefs::get_int("Car0paint", -1), 1);

  cm->RimIndex = 3;
  forget_sounds();
  cm->BuyRim();
  EXPECT_FALSE(prefs::has_key("Car0Rim"));
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_EQ(clips(), (std::vector<std::string>{"claim"}));  // the sound plays all the same
}

TEST_F(PaintRims, ChoosingARimShowsItsPriceAndFitsIt) {
  start();
  tuning->ChangeWheelsBySlider(2);
  EXPECT_EQ(cm->RimIndex, 2);
  EXPECT_EQ(cm->RimPriceText->text, "200");
  EXPECT_EQ(car(0).wheelModel, 2);
  prefs::set_int("coin", 250);
  cm->BuyRim();
  EXPECT_EQ(prefs::get_int("Car0Rim"), 2);
  EXPECT_EQ(prefs::get_int("coin"), 50);
}

TEST_F(PaintRims, BrowsingToAnotherCarPutsItsStoredPaintAndRimBackOnTrial) {
  prefs::set_int("Car1paint", 1);
  prefs::set_int("Car1Rim", 4);
  start([](CanvasManager& c) { c.PaintIndex = 3; });
  prefs::set_int("coin", 10000);
  // Tried on car 0, not bought.
  cm->SetPaint(2);
  tuning->ChangeWheelsBySlider(3);

  cm->Next();  // car 1: paint 1 and rim 4 bought before
  EXPECT_EQ(cm->PaintIndex, 1);
  EXPECT_EQ(cm->RimIndex, 4);
  EXPECT_EQ(cm->RimPriceText->text, "400");
  EXPECT_EQ(body_color(1), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(car(1).wheelModel, 4);
  // Buying without a try records what the car has, and charges again.
  cm->BuyPaint();
  cm->BuyRim();
  EXPECT_EQ(prefs::get_int("Car1paint"), 1);
  EXPECT_EQ(prefs::get_int("Car1Rim"), 4);
  EXPECT_EQ(prefs::get_int("coin"), 10000 - 500 - 400);

  cm->Next();  // car 2: nothing bought, so no colour of the list to record; its rim is the factory one
  EXPECT_EQ(cm->RimIndex, 0);
  EXPECT_EQ(cm->RimPriceText->text, "");
  prefs::set_int("coin", 10000);
  cm->BuyPaint();
  cm->BuyRim();
  EXPECT_FALSE(prefs::has_key("Car2paint"));
  EXPECT_EQ(prefs::get_int("Car2Rim"), 0);
  EXPECT_EQ(prefs::get_int("coin"), 10000);  // the standard rim is free
  cm->SetPaint(3);
  cm->BuyPaint();
  EXPECT_EQ(prefs::get_int("Car2paint"), 3);

  // Back on car 0, what was only tried there is gone.
  cm->Previous();
  cm->Previous();
  EXPECT_EQ(body_color(0), kGrey);
  EXPECT_EQ(car(0).wheelModel, 0);
  EXPECT_EQ(cm->PaintIndex, 3);  // nothing bought for car 0: the editor's value
  cm->BuyPaint();
  cm->BuyRim();
  EXPECT_FALSE(prefs::has_key("Car0paint"));
  EXPECT_EQ(prefs::get_int("Car0Rim"), 0);
}

TEST_F(PaintRims, IndicesFromTheEditorOutsideTheirListsAreBroughtIntoRange) {
  start();
  prefs::set_int("coin", 10000);
  cm->SetPaint(9);
  EXPECT_EQ(body_color(0), (engine::Color{1, 1, 0, 1}));
  EXPECT_EQ(count_log("\"PaintIndex\" = 9 is outside 0..3; using 3"), 1);
  cm->BuyPaint();
  EXPECT_EQ(prefs::get_int("Car0paint"), 3);
  cm->RimIndex = -4;
  cm->BuyRim();
  EXPECT_EQ(prefs::get_int("Car0Rim"), 0);
  EXPECT_EQ(count_log("\"RimIndex\" = -4 is outside 0..5; using 0"), 1);
}

TEST_F(PaintRims, TuningSlidersActOnTheCarOnShowUntilSaved) {
  start();
  auto& s = obj("Slider").add_component<ui::Slider>();
  s.minValue = -5;
  s.maxValue = 5;
  s.value = 4;
  tuning->SetFrontCambersBySlider(&s);
  tuning->SetRearCambersBySlider(&s);
  s.minValue = 0;
  s.value = 0.3f;
  tuning->SetFrontSuspensionDistancesBySlider(&s);
  tuning->SetRearSuspensionDistancesBySlider(&s);
  EXPECT_FLOAT_EQ(car(0).frontCamber, 4);
  EXPECT_FLOAT_EQ(car(0).rearCamber, 4);
  EXPECT_FLOAT_EQ(car(0).frontSuspensionDistance, 0.3f);
  EXPECT_FLOAT_EQ(car(0).rearSuspensionDistance, 0.3f);
  // Leaving without a purchase loses the change.
  reset_world();
  start();
  wait(0.15);
  EXPECT_FLOAT_EQ(car(0).frontCamber, 0);
}

TEST_F(PaintRims, TheGarageShowsWhatWasBoughtForEachCar) {
  prefs::set_int("Car2paint", 1);
  prefs::set_int("Car0Rim", 4);
  prefs::set_int("Car4paint", 99);
  start();
  EXPECT_EQ(body_color(2), (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(body_color(4), (engine::Color{1, 1, 0, 1}));  // out of range: the last colour, logged
  EXPECT_EQ(body_color(1), kGrey);                        // nothing bought: the factory look
  // The restore of the handling set-up does not take the bought rim away.
  car(0).ChangeWheels(1);
  car(0).SaveHandling();
  wait(0.15);
  EXPECT_EQ(car(0).wheelModel, 4);
}

// In a race the player's car gets the bought set-up, paint, rim and power 0.05 s after start.
TEST_F(PaintRims, ARaceCarGetsWhatWasBoughtShortlyAfterTheSceneStarts) {
  prefs::set_int("selectedcar", 2);
  prefs::set_int("Car2paint", 1);
  prefs::set_int("Car2Rim", 5);
  prefs::set_float("Car2EnginePower", 231);
  SceneCustomization* sc = nullptr;
  vehicle::CarController* racer = nullptr;
  world().build([&] {
    vehicle::CarSpec design;
    design.name = "Player Car 3";
    design.player = true;
    design.top_speed = 170;
    auto& car = vehicle::build_car(world(), design);
    if (!car.child("Body")->get_component<render::MeshRenderer>())
      car.child("Body")->add_component<render::MeshRenderer>();
    racer = vehicle::controller_of(car);
    racer->SetRearCamber(1.5f);
    racer->SaveHandling();
    racer->SetRearCamber(0);
    sc = &world().create_object("SceneCustomization").add_component<SceneCustomization>();
    sc->PaintColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  });
  frames(2);
  EXPECT_FLOAT_EQ(racer->rearCamber, 0);
  EXPECT_FLOAT_EQ(racer->maxspeed, 170);
  wait(0.05);
  EXPECT_FLOAT_EQ(racer->rearCamber, 1.5f);
  EXPECT_EQ(racer->wheelModel, 5);
  EXPECT_FLOAT_EQ(racer->maxspeed, 231);
  EXPECT_EQ(racer->object().child("Body")->get_component<render::MeshRenderer>()->color,
            (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(sc->CarIndex, 0);  // from "SelectedCar", which nothing writes
  sc->ChangeWheelsBySlider(3);
  EXPECT_EQ(racer->wheelModel, 3);
  EXPECT_EQ(prefs::get_int("Car2Rim"), 5);  // a wheel tried in the race is not a purchase
}

TEST_F(PaintRims, AStoredPowerThatIsNotATopSpeedIsIgnoredInTheRace) {
  for (float bad : {-5.0f, 0.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    reset_world();
    prefs::set_float("Car0EnginePower", bad);
    vehicle::CarController* racer = nullptr;
    world().build([&] {
      vehicle::CarSpec design;
      design.player = true;
      design.top_speed = 150;
      racer = vehicle::controller_of(vehicle::build_car(world(), design));
    });
    garage::apply_bought_power(racer->object(), 0);
    EXPECT_FLOAT_EQ(racer->maxspeed, 150);
  }
}

}  // namespace
}  // namespace garage_test
