// Browsing and buying cars, the purchase animation and the garage's coin operations.
#include <climits>

#include "platform/ads/secondary.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

using Showroom = GarageTest;

// Drives the garage's canvas manager through its operations and checks both what is on screen and
// what the stored preferences hold. Tests call start(), which can take a callback that changes
// prices first, then set the balance, put a car on show through CarIndex or Next and Previous, and
// act on it. The buy panel, select button and price text follow CarIndex in a later frame, so
// checks on them come after frames(1). The stored coin and BuyCar values link a purchase to what
// is shown next.
TEST_F(Showroom, BrowsingWrapsAroundAndShowsExactlyOneCar) {
  start();
  cm->CarIndex = 5;
  cm->Next();
  EXPECT_EQ(cm->CarIndex, 0);
  cm->Previous();
  EXPECT_EQ(cm->CarIndex, 5);
  int visible = 0;
  for (auto& c : cm->Cars) visible += c->active_self();
  EXPECT_EQ(visible, 1);
  EXPECT_TRUE(cm->Cars[5]->active_self());
  // Browsing never changes the player's choice.
  EXPECT_FALSE(prefs::has_key("selectedcar"));
}

TEST_F(Showroom, ShowingACarTakesItsStoredOrFactoryPower) {
  // Only car 1 has a stored power, so it shows 176 while car 2 falls back to its factory 170.
  prefs::set_float("Car1EnginePower", 176);
  start();
  cm->Next();
  EXPECT_FLOAT_EQ(cm->EnginePower, 176);
  EXPECT_FLOAT_EQ(car(1).maxspeed, 176);
  cm->Next();
  EXPECT_FLOAT_EQ(cm->EnginePower, 170);
  // The other two clicks come from the two Next() calls.
  EXPECT_EQ(count_clip("buttonclick"), 2 + 2);  // two at start-up (quality, steering)
}

TEST_F(Showroom, PricesUseThousandsAndShowNothingForZero) {
  start([](CanvasManager& c) { c.CarPrices[2] = 0; });
  cm->CarIndex = 1;
  // CarIndex was set directly, without Next(), so the panels and the price catch up only when a
  // frame runs.
  frames(1);
  EXPECT_EQ(cm->CarPriceText->text, "1,500");
  EXPECT_TRUE(shown(cm->BuyPanel));
  EXPECT_FALSE(shown(cm->SelectBtn));
  cm->CarIndex = 2;
  frames(1);
  EXPECT_EQ(cm->CarPriceText->text, "");
}

TEST_F(Showroom, BuyingWithTheExactPriceLeavesNothingAndOwnsTheCar) {
  start();
  prefs::set_int("coin", 1500);
  cm->CarIndex = 1;
  cm->BuyCar();
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_EQ(prefs::get_int("BuyCar1"), 1);
  EXPECT_EQ(count_log("jsbckdbc"), 1);
  EXPECT_EQ(count_log("1500"), 1);
  frames(1);
  EXPECT_TRUE(shown(cm->SelectBtn));
  EXPECT_FALSE(shown(cm->BuyPanel));
  EXPECT_FALSE(shown(cm->NoenoughCoins));
}

TEST_F(Showroom, OneCoinShortShowsTheMessageAndChangesNothing) {
  start();
  prefs::set_int("coin", 1499);
  cm->CarIndex = 1;
  // Start-up plays sounds of its own; dropping them lets the last check prove that a refused
  // purchase is silent.
  forget_sounds();
  cm->BuyCar();
  EXPECT_TRUE(shown(cm->NoenoughCoins));
  EXPECT_EQ(prefs::get_int("coin"), 1499);
  EXPECT_FALSE(prefs::has_key("BuyCar1"));
  EXPECT_FALSE(cm->CameraAnimator->enabled());
  EXPECT_TRUE(clips().empty());
}

TEST_F(Showroom, AFreeCarCanBeBoughtWithNoCoins) {
  start([](CanvasManager& c) { c.CarPrices[3] = 0; });
  prefs::set_int("coin", 0);
  cm->CarIndex = 3;
  cm->BuyCar();
  EXPECT_EQ(prefs::get_int("BuyCar3"), 1);
  EXPECT_EQ(prefs::get_int("coin"), 0);
}

TEST_F(Showroom, ABalanceNearTheIntLimitPaysWithoutWrapping) {
  // The true balance would be 2147483644 + 2147483648 = 4294967292, which no int can hold, so it
  // stops at INT_MAX.
  start([](CanvasManager& c) { c.CarPrices[4] = INT_MIN; });
  prefs::set_int("coin", INT_MAX - 3);
  cm->CarIndex = 4;
  cm->BuyCar();
  EXPECT_EQ(prefs::get_int("coin"), INT_MAX);
}

TEST_F(Showroom, PurchaseAnimationHandsTheCameraBackAfterItsSequences) {
  start();
  prefs::set_int("coin", 5000);
  cm->CarIndex = 1;
  cm->BuyCar();
  auto& a = *cm->CameraAnimator;
  EXPECT_TRUE(a.enabled());
  EXPECT_EQ(a.state, "CarBuyAnim");
  EXPECT_FALSE(cm->CameraView->enabled());
  EXPECT_TRUE(shown(cm->CarSelectionpanel));
  // The checks sit just past each step: Pass is set by 1.05 s, Pass1 by 2.3 s, the camera is still
  // held at 7.4 s and is back by 7.6 s.
  wait(1.05);
  EXPECT_TRUE(a.GetBool("Pass"));
  EXPECT_FALSE(a.GetBool("Pass1"));
  wait(1.25);
  EXPECT_TRUE(a.GetBool("Pass1"));
  wait(7.5 - 2.3 - 0.1);
  EXPECT_FALSE(cm->CameraView->enabled());
  wait(0.2);
  EXPECT_FALSE(a.enabled());
  EXPECT_TRUE(cm->CameraView->enabled());
  // Both flags must be cleared again, or the next purchase would begin with its steps already
  // passed.
  EXPECT_FALSE(a.GetBool("Pass"));
  EXPECT_FALSE(a.GetBool("Pass1"));
}

TEST_F(Showroom, RewardedCoinsNeedTheSecondaryNetworksRewardedVideo) {
  start();
  prefs::delete_key("coin");
  cm->ShowRewarded();
  EXPECT_FALSE(prefs::has_key("coin"));
  EXPECT_FALSE(shown(cm->CoinsPanel));
  // Opened by hand, because the failed ShowRewarded() left it closed and GetCoins() could not be
  // seen closing it.
  cm->CoinsPanel->set_active(true);
  cm->GetCoins();
  EXPECT_FALSE(shown(cm->CoinsPanel));
}

TEST_F(Showroom, ARewardedVideoReadyPaysAThousandOnTheStoredBalance) {
  start();
  auto& network = ads::secondary(world());
  network.Initialize("test-game");
  wait(5);
  ASSERT_TRUE(network.IsReady("rewardedVideo"));
  prefs::delete_key("coin");
  cm->ShowRewarded();
  EXPECT_EQ(prefs::get_int("coin"), 9000);  // 8000 when no balance is stored
  EXPECT_TRUE(shown(cm->CoinsPanel));
  // With a stored balance the reward adds to it, 500 + 1000, and the 8000 default plays no part.
  prefs::set_int("coin", 500);
  cm->ShowRewarded();
  EXPECT_EQ(prefs::get_int("coin"), 1500);
}

TEST_F(Showroom, ShowcoinRefreshesTheBalance) {
  start();
  prefs::set_int("coin", 777);
  cm->showcoin();
  EXPECT_EQ(cm->CoinsText->text, "777");
}

TEST_F(Showroom, ARestoreFollowsEachCarChangeAfterATenthOfASecond) {
  start();
  car(0).SetFrontCamber(3);
  car(0).SaveHandling();
  // The live value now differs from the saved 3, so the moment of the restore can be seen.
  car(0).SetFrontCamber(0);
  frames(4);  // the start-up's own restore is due at 0.1 s
  EXPECT_FLOAT_EQ(car(0).frontCamber, 0);
  wait(0.06);
  EXPECT_FLOAT_EQ(car(0).frontCamber, 3);
  car(0).SetFrontCamber(0);
  cm->Next();
  cm->Previous();  // two restores, each of the car on show when it runs
  wait(0.12);
  EXPECT_FLOAT_EQ(car(0).frontCamber, 3);
}

}  // namespace
}  // namespace garage_test
