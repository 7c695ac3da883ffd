// The showroom: browsing the cars, buying one with coins, the purchase camera animation and
// the garage's coin operations.
#include "game/ads/AdsManagerNew.h"
#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "platform/ads/secondary.h"
#include "platform/engine/log.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

using garage::play;
using garage::show;

void CanvasManager::show_stored_power() {
  int k = car_on_show();
  if (k < 0 || !Cars[k]) return;
  auto* c = vehicle::controller_of(*Cars[k]);
  if (!c) return;
  float factory = k < static_cast<int>(EngineDefaultPowers.size()) ? EngineDefaultPowers[k] : c->maxspeed;
  c->maxspeed = prefs::get_float("Car" + std::to_string(k) + "EnginePower", factory);
  EnginePower = c->maxspeed;
}

void CanvasManager::Next() {
  if (Cars.empty()) return;
  int last = static_cast<int>(Cars.size()) - 1;
  CarIndex = CarIndex >= last || CarIndex < 0 ? 0 : CarIndex + 1;
  for (auto& car : Cars) show(car, false);
  show(Cars[CarIndex], true);
  show_stored_power();
  start_routine(wait());
  play("ButtonClick");
}

void CanvasManager::Previous() {
  if (Cars.empty()) return;
  int last = static_cast<int>(Cars.size()) - 1;
  CarIndex = CarIndex <= 0 || CarIndex > last ? last : CarIndex - 1;
  for (auto& car : Cars) show(car, false);
  show(Cars[CarIndex], true);
  show_stored_power();
  start_routine(wait());
  play("ButtonClick");
}

void CanvasManager::BuyCar() {
  engine::log(std::to_string(prefs::get_int("coin", 0)));
  int k = game::stored_index("CarIndex", CarIndex, CarPrices.size());
  if (k < 0) return;
  if (prefs::get_int("coin", 0) < CarPrices[k]) {
    show(NoenoughCoins, true);
    return;
  }
  engine::log("jsbckdbc");
  prefs::set_int("BuyCar" + std::to_string(k), 1);
  prefs::set_int("coin", garage::coins_after(prefs::get_int("coin", 0), CarPrices[k]));
  if (CameraAnimator) {
    CameraAnimator->set_enabled(true);
    CameraAnimator->Play("CarBuyAnim");
  }
  // Both sequences of the purchase animation start with it; the second hands the camera back.
  start_routine(waitin());
  start_routine(BuyAnimWait());
  if (CameraView) CameraView->set_enabled(false);
  show(CarSelectionpanel, true);
}

engine::Routine CanvasManager::waitin() {
  co_await engine::seconds(1);
  if (CameraAnimator) CameraAnimator->SetBool("Pass", true);
  co_await engine::seconds(1.22);
  if (CameraAnimator) CameraAnimator->SetBool("Pass1", true);
}

engine::Routine CanvasManager::BuyAnimWait() {
  co_await engine::seconds(7.5);
  if (CameraAnimator) CameraAnimator->set_enabled(false);
  if (CameraView) CameraView->set_enabled(true);
  show(CarSelectionpanel, true);
  if (CameraAnimator) {
    CameraAnimator->SetBool("Pass", false);
    CameraAnimator->SetBool("Pass1", false);
  }
}

void CanvasManager::GetCoins() {
  show(CoinsPanel, false);
}

void CanvasManager::showcoin() {
  if (CoinsText) CoinsText->text = ui::format_decimal(prefs::get_int("coin", 0));
}

void CanvasManager::ShowRewarded() {
  if (auto* ads = AdsManagerNew::instance.get()) ads->Rewarded2xDriftPoint();
  if (ads::secondary(world()).IsReady("rewardedVideo")) {
    prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 8000), 1000));
    show(CoinsPanel, true);
  }
}
