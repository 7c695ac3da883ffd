// Engine and suspension/camber upgrades, their prices, the indicators and the modification view.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/anim/tween.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

using Upgrades = GarageTest;

// Checks the sale of engine levels and of suspension or camber set-ups, then the slider indicators
// and the modification view. A sale has two steps: EngineUpgrade(), SusImpact() or ChamImpact()
// puts a preview in NewEnginePower and on the car, and BuyEngine() or BuySusCham() charges for it
// and stores the power. Engine levels are a percentage over the factory power at 30 coins per
// unit, while set-ups add 10 % to the current power at 10 coins per unit. Changing cars drops the
// preview, so a purchase applies only to the car on show.
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};

TEST_F(Upgrades, AnEngineLevelIsPricedFromItsPowerAndBoughtWithTheExactCoins) {
  start();  // car 0: factory power 200
  forget_sounds();
  // Level 10 means 10 % over the factory power: 200 * 1.10 = 220, priced at 220 * 30 = 6600.
  cm->EngineUpgrade(10);
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 220);
  EXPECT_FLOAT_EQ(car(0).maxspeed, 220);  // previewed on the car at once
  EXPECT_EQ(cm->EnginePriceText->text, "6,600");
  EXPECT_EQ(cm->EnginePowerText->color, kGreen);
  EXPECT_EQ(clips(), (std::vector<std::string>{"engineupgrade"}));

  // Exactly the price, so the comparison with the balance must accept equality.
  prefs::set_int("coin", 6600);
  cm->Enginepanel->set_active(true);
  cm->BuyEngine();
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_FLOAT_EQ(prefs::get_float("Car0EnginePower"), 220);
  EXPECT_FLOAT_EQ(cm->EnginePower, 220);
  EXPECT_EQ(prefs::get_int("TutorialGame"), 1);
  EXPECT_FALSE(shown(cm->Enginepanel));  // and back to the showroom
  EXPECT_TRUE(shown(cm->CarSelectionpanel));
}

TEST_F(Upgrades, LevelZeroCostsThirtyTimesTheFactoryPower) {
  start();
  cm->EngineUpgrade(0);
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 200);
  EXPECT_EQ(cm->EnginePriceText->text, "6,000");
}

TEST_F(Upgrades, AnEngineBuyTheCoinsDoNotCoverStillClosesThePanel) {
  start();
  // One coin short of 6600: nothing is charged or stored, but the panel closes just as after a
  // sale.
  prefs::set_int("coin", 6599);
  cm->EngineUpgrade(10);
  cm->Enginepanel->set_active(true);
  cm->BuyEngine();
  EXPECT_EQ(prefs::get_int("coin"), 6599);
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));
  EXPECT_FLOAT_EQ(cm->EnginePower, 200);
  EXPECT_FLOAT_EQ(car(0).maxspeed, 220);  // the preview stays on the car until it is shown again
  EXPECT_FALSE(shown(cm->Enginepanel));
}

TEST_F(Upgrades, LevelsCountFromTheFactoryPowerEvenAfterACamberPurchase) {
  start();
  prefs::set_int("coin", 100000);
  // The set-up gives 200 * 1.1 = 220 and costs 220 * 10 = 2200.
  cm->ChamImpact();
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 220);
  EXPECT_EQ(cm->ChamPriceText->text, "2,200");
  cm->BuySusCham();
  EXPECT_FLOAT_EQ(cm->EnginePower, 220);
  // Level 5 is taken from the factory 200, giving 210; counting from the current 220 would give
  // 231. It is red because it is less than the car now has, but it can still be bought.
  cm->EngineUpgrade(5);
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 210);
  EXPECT_EQ(cm->EnginePowerText->color, kRed);
  cm->BuyEngine();
  EXPECT_FLOAT_EQ(prefs::get_float("Car0EnginePower"), 210);
}

TEST_F(Upgrades, SuspensionPreviewsTenPercentMoreAndRepeatsFromTheNewPower) {
  prefs::set_float("Car0EnginePower", 220);
  start();
  cm->SusImpact();
  // A set-up builds on the stored power, not the factory one: 220 * 1.1 = 242.
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 242);
  EXPECT_EQ(cm->SusPriceText->text, "2,420");
  prefs::set_int("coin", 2419);
  cm->BuySusCham();
  EXPECT_EQ(prefs::get_int("coin"), 2419);  // short: nothing happens
  EXPECT_FLOAT_EQ(cm->EnginePower, 220);
  prefs::set_int("coin", 2420);
  cm->BuySusCham();
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_FLOAT_EQ(prefs::get_float("Car0EnginePower"), 242);
  // After the sale 242 is the current power, so the next preview grows from there.
  cm->SusImpact();
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 242 * 1.1f);
}

TEST_F(Upgrades, ASetUpPurchaseSavesTheHandlingOfTheCarOnShow) {
  start();
  prefs::set_int("coin", 100000);
  car(0).SetRearCamber(-2.5f);
  cm->ChamImpact();
  cm->BuySusCham();
  // The live camber is changed after the sale, so only values saved by the purchase can bring back
  // -2.5.
  car(0).SetRearCamber(0);
  car(0).LoadHandling();
  EXPECT_FLOAT_EQ(car(0).rearCamber, -2.5f);
}

TEST_F(Upgrades, FractionalPricesAreShownRoundedAndChargedCutDown) {
  // A small car from the editor, so a set-up costs 100.6 coins.
  start([](CanvasManager& c) { c.EngineDefaultPowers[0] = 9; });
  prefs::set_int("coin", 1000);
  // Chosen so that the 10 % step lands on 10.06, which at 10 coins per unit costs 100.6.
  cm->EnginePower = 10.06f / 1.1f;
  cm->SusImpact();
  EXPECT_EQ(cm->SusPriceText->text, "101");
  cm->BuySusCham();
  // The fraction is dropped from the price before it is taken: 1000 - 100 = 900, although the
  // label says 101.
  EXPECT_EQ(prefs::get_int("coin"), 900);
}

TEST_F(Upgrades, PricesBeyondTheIntRangeHoldAtItsEnds) {
  // A factory power from the editor that makes the price far larger than any balance, or
  // negative: the balance is held at the int range, never wrapped.
  start([](CanvasManager& c) { c.EngineDefaultPowers[0] = -1e30f; });
  prefs::set_int("coin", 10);
  // Level 0 keeps the power at -1e30, so the price is about -3e31 and paying it would raise the
  // balance far past INT_MAX.
  cm->EngineUpgrade(0);
  cm->BuyEngine();
  EXPECT_EQ(prefs::get_int("coin"), INT_MAX);

  struct Case {
    int coins;
    double price;
    int left;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The price loses its fraction first, so 100.6 takes 100 and -0.9 takes nothing. Results outside
  // the int range stop at the nearer end, and a price that is not a number leaves the coins alone.
  for (const Case& c : {Case{100, 100.6, 0}, Case{100, -0.9, 100}, Case{0, 3e31, INT_MIN},
                        Case{0, -3e31, INT_MAX}, Case{INT_MIN, 1, INT_MIN}, Case{5, nan, 5}}) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(garage::coins_after(c.coins, c.price), c.left);
  }
}

TEST_F(Upgrades, AHugeSetUpPriceIsRefused) {
  start();
  prefs::set_int("coin", INT_MAX);
  // Set directly to reach a price of 1e31, which even a full balance cannot cover.
  cm->NewEnginePower = 1e30f;
  cm->BuySusCham();
  EXPECT_EQ(prefs::get_int("coin"), INT_MAX);
  // Comparisons with NaN are false, so both purchases must refuse it explicitly or by how their
  // conditions are written.
  cm->NewEnginePower = std::numeric_limits<float>::quiet_NaN();
  cm->BuySusCham();
  cm->BuyEngine();
  EXPECT_EQ(prefs::get_int("coin"), INT_MAX);
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));
}

TEST_F(Upgrades, APurchaseSellsOnlyAPreviewMadeOnTheCarOnShow) {
  start();  // car 0: factory power 200; car 1: 160
  prefs::set_int("coin", 100000);
  // Nothing previewed yet: Buy has nothing to sell.
  cm->BuyEngine();
  cm->BuySusCham();
  EXPECT_EQ(prefs::get_int("coin"), 100000);
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));

  // A stage previewed on car 0, then the next car: its preview starts from its own power.
  cm->EngineUpgrade(20);
  EXPECT_EQ(cm->EnginePriceText->text, "7,200");
  cm->Next();
  // Moving on resets the preview to car 1's own 160 and empties the price label.
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 160);
  EXPECT_EQ(cm->EnginePriceText->text, "");
  // Opening the engine panel does not count as a preview, so repeated presses of either Buy still
  // charge nothing.
  for (int press = 0; press < 3; ++press) {
    cm->Engine();
    cm->BuyEngine();
    cm->BuySusCham();
  }
  EXPECT_EQ(prefs::get_int("coin"), 100000);
  EXPECT_FALSE(prefs::has_key("Car1EnginePower"));
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));
  EXPECT_FLOAT_EQ(car(1).maxspeed, 160);

  // A preview made on this car sells as before.
  cm->EngineUpgrade(5);
  cm->BuyEngine();
  EXPECT_FLOAT_EQ(prefs::get_float("Car1EnginePower"), 168);
  EXPECT_EQ(prefs::get_int("coin"), 100000 - 5040);
  // Coming back to car 0 drops car 1's preview too.
  cm->Previous();
  cm->SusImpact();
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 220);
  // Leaving car 0 discards its 220 preview. If it survived, this purchase would store it on car 1.
  cm->Next();
  cm->BuySusCham();
  EXPECT_FLOAT_EQ(prefs::get_float("Car1EnginePower"), 168);
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));
}

TEST_F(Upgrades, APurchaseNeverTakesACarBelowItsFactoryPower) {
  start();
  prefs::set_int("coin", 100000);
  // 200 * 0.9 = 180 can be previewed but is below the factory 200, so the purchase is refused.
  cm->EngineUpgrade(-10);  // a level from the editor below the factory power
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 180);
  cm->BuyEngine();
  EXPECT_FALSE(prefs::has_key("Car0EnginePower"));
  EXPECT_EQ(prefs::get_int("coin"), 100000);
}

TEST_F(Upgrades, PreviewsStopAtThePackagesTopSpeedAndAStepThatAddsNothingIsNotOffered) {
  struct Case {
    float stored;  // the car's stored power, 0 for none (factory 200); a set-up adds 10 %
    bool offered;
    float preview;
    const char* price;
  };
  // 480 * 1.1 = 528 and 455 * 1.1 = 500.5 are both held at 500 and priced from that, 500 * 10. A
  // car already at 500 gains nothing, so it gets the label in place of a price.
  const Case cases[] = {
      {480, true, 500, "5,000"},  // 528 would be sold: held at 500
      {455, true, 500, "5,000"},         {500, false, 500, "AT TOP SPEED"},
      {528, false, 500, "AT TOP SPEED"},  // stored before the limit was kept: shown as 500
      {0, true, 220, "2,200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs a fresh garage, because the power is stored before start() reads it.
    reset_world();
    prefs::delete_key("Car0EnginePower");
    if (c.stored > 0) prefs::set_float("Car0EnginePower", c.stored);
    start();
    EXPECT_LE(cm->EnginePower, 500);
    prefs::set_int("coin", 100000);
    cm->SusImpact();
    EXPECT_FLOAT_EQ(cm->NewEnginePower, c.preview);
    EXPECT_FLOAT_EQ(car(0).maxspeed, c.preview);
    EXPECT_EQ(cm->SusPriceText->text, c.price);
    cm->BuySusCham();
    if (c.offered) {
      EXPECT_FLOAT_EQ(prefs::get_float("Car0EnginePower"), c.preview);
      EXPECT_EQ(prefs::get_int("coin"), 100000 - static_cast<int>(c.preview * 10));
    } else {
      EXPECT_EQ(prefs::get_int("coin"), 100000);
      // A refused step leaves the stored value as it was: 528 stays 528, though the garage shows
      // 500.
      EXPECT_FLOAT_EQ(prefs::get_float("Car0EnginePower"), c.stored);
    }
  }

  // An engine level beyond the limit on a fast car is priced at the limit.
  reset_world();
  prefs::delete_key("Car0EnginePower");
  start([](CanvasManager& m) { m.EngineDefaultPowers[0] = 450; });
  forget_sounds();
  // 450 * 1.2 = 540 is held at 500, so the price is 500 * 30 = 15000 and not 16200.
  cm->EngineUpgrade(20);
  EXPECT_FLOAT_EQ(cm->NewEnginePower, 500);
  EXPECT_EQ(cm->EnginePriceText->text, "15,000");
  EXPECT_EQ(clips(), (std::vector<std::string>{"engineupgrade"}));
  prefs::set_float("Car0EnginePower", 500);
  reset_world();
  start([](CanvasManager& m) { m.EngineDefaultPowers[0] = 450; });
  forget_sounds();
  cm->EngineUpgrade(20);
  EXPECT_EQ(cm->EnginePriceText->text, "AT TOP SPEED");
  // A level that adds nothing does not play the upgrade sound either.
  EXPECT_TRUE(clips().empty());
  prefs::set_int("coin", 100000);
  cm->BuyEngine();
  EXPECT_EQ(prefs::get_int("coin"), 100000);
}

TEST_F(Upgrades, IndicatorsTurnAboutZWithTheirSliders) {
  start();
  auto& s = obj("Slider").add_component<ui::Slider>();
  s.minValue = -10;
  s.maxValue = 10;
  // The angle is read from the object itself, so the cases share one check whichever indicator
  // they turn.
  auto z_of = [](const CanvasManager::Object& o) { return o->local_euler_angles().z; };
  using C = CanvasManager;
  struct Case {
    std::function<void(CanvasManager&, ui::Slider*)> op;
    CanvasManager::Object CanvasManager::*indicator;
    float value, degrees;
  };
  // Camber turns one degree per slider unit and suspension five, with the back mirrored. The two
  // suspension cases share one indicator, so the last only reaches -10 if the angle is set and not
  // added to the earlier 10.
  const Case cases[] = {{[](C& m, ui::Slider* v) { m.FrontChamberUiMove(v); }, &C::FrontChamberUI, 3, 3},
                        {[](C& m, ui::Slider* v) { m.BackChamberUiMove(v); }, &C::BackChamberUI, 3, -3},
                        {[](C& m, ui::Slider* v) { m.FrontSusUIMove(v); }, &C::SusUI, 2, 10},
                        {[](C& m, ui::Slider* v) { m.BackSusUIMove(v); }, &C::SusUI, 2, -10}};
  for (const Case& c : cases) {
    s.value = c.value;
    c.op(*cm, &s);
    // Euler angles read back within 0..360: -3 degrees reads as 357.
    EXPECT_NEAR(std::remainder(z_of(cm->*c.indicator) - c.degrees, 360.0f), 0, 1e-3);
  }
}

TEST_F(Upgrades, TheModificationViewSlidesTheInterfaceAndMovesTheCameras) {
  start([](CanvasManager& c) {
    c.CameraRotate = engine::Vec3(0, 90, 0);
    c.CameraOriginalPos = engine::Vec3(2, 3, 4);
    c.CameraPos1 = engine::Vec3(0, 0, 1);
  });
  auto* rig = world().find_object_with_tag("CamRotate");
  auto* cam = world().find_object_with_tag("MainCamera");
  cm->ModificationShow();
  EXPECT_FALSE(rig->get_component<CameraRotate>()->enabled());
  EXPECT_TRUE(shown(cm->PrevBtn) && shown(cm->PrevBtn1));
  EXPECT_FALSE(shown(cm->NxtBtn) || shown(cm->NxtBtn1));
  wait(0.2);
  // A second show once the first slide has had time to run; together they carry the panel to 1700.
  cm->ModificationShow();
  wait(1.1);
  EXPECT_NEAR(anim::local_position(*cm->ModificationPanel).x, 1700, 1e-3);
  EXPECT_NEAR(anim::local_position(*cm->LeftBtn).x, 1700, 1e-3);
  EXPECT_NEAR(glm::length(rig->local_position() - engine::Vec3(2, 3, 4)), 0, 1e-4);
  EXPECT_NEAR(rig->local_euler_angles().y, 90, 1e-2);
  EXPECT_NEAR(cam->local_position().z, 1, 1e-4);
  cm->ModificationHide();
  wait(0.2);
  // One hide takes 850 off the 1700.
  EXPECT_NEAR(anim::local_position(*cm->ModificationPanel).x, 850, 1e-3);
  EXPECT_TRUE(shown(cm->NxtBtn) && shown(cm->NxtBtn1));
  EXPECT_FALSE(rig->get_component<CameraRotate>()->enabled());  // nothing turns the orbit back on
}

}  // namespace
}  // namespace garage_test
