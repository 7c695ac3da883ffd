// The showroom: browsing the cars, buying one with coins, the purchase camera animation and
// the garage's coin operations.
#include "game/ads/AdsManagerNew.h"
#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "game/garage/car_look.h"
#include "platform/ads/secondary.h"
#include "platform/engine/log.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

using garage::play;
using garage::show;

// Must run before start_trials_over, which takes EnginePower as the base for the new car's trials.
// Without a car or a controller it returns early and EnginePower keeps its last value.
void CanvasManager::show_stored_power() {
  int k = car_on_show();
  if (k < 0 || !Cars[k]) return;
  auto* c = vehicle::controller_of(*Cars[k]);
  if (!c) return;
  // A car beyond the end of EngineDefaultPowers falls back on its controller's own maxspeed, so
  // that has to be read before the next statement overwrites it.
  float factory = k < static_cast<int>(EngineDefaultPowers.size()) ? EngineDefaultPowers[k] : c->maxspeed;
  c->maxspeed = garage::stored_power(k, factory);
  EnginePower = c->maxspeed;
}

// Trials belong to the car they were made on: browsing to another car starts them over from
// what that car has, so the panels sell this car's own upgrades, paint and rims.
void CanvasManager::start_trials_over() {
  // With no car recorded for the preview, preview_on_show is false, so BuyEngine and BuySusCham
  // take no coins until a new preview is made.
  NewEnginePower = EnginePower;
  preview_car_ = -1;
  for (const Text* price : {&EnginePriceText, &SusPriceText, &ChamPriceText})
    if (*price) (*price)->text.clear();

  int k = car_on_show();
  if (k < 0) return;
  const std::string paint_key = "Car" + std::to_string(k) + "paint";
  // The key's presence is tested because a stored 0 is a real colour, which a default of 0 could
  // not tell from a car never painted.
  paint_to_record_ = prefs::has_key(paint_key);
  PaintIndex = paint_to_record_ ? prefs::get_int(paint_key, 0) : editor_paint_index_;
  const std::string rim_key = "Car" + std::to_string(k) + "Rim";
  int factory_wheel = k < static_cast<int>(factory_looks_.size()) ? factory_looks_[k].wheel : 0;
  RimIndex = prefs::has_key(rim_key) ? prefs::get_int(rim_key, 0) : factory_wheel;
  // Only the label uses the index brought into range; RimIndex keeps the stored value, and BuyRim
  // does its own range check.
  int r = game::stored_index("RimIndex", RimIndex, RimPrice.size());
  if (RimPriceText && r >= 0) RimPriceText->text = ui::format_number(RimPrice[r], "##,###");
  show_stored_look(k);
}

// The car's factory paint and wheels, then whatever was bought for it on top.
void CanvasManager::show_stored_look(int k) {
  if (k < 0 || !Cars[k]) return;
  if (k < static_cast<int>(factory_looks_.size())) {
    const FactoryLook& look = factory_looks_[k];
    if (auto* body = Cars[k]->child("Body"); body && look.has_paint) vehicle::paint_body(*body, look.paint);
    if (auto* c = vehicle::controller_of(*Cars[k]); c && c->wheelModel != look.wheel)
      c->ChangeWheels(look.wheel);
  }
  // Has to come last, or the factory paint and wheels would cover the bought ones.
  garage::apply_bought_look(*Cars[k], k, PaintColors);
}

void CanvasManager::Next() {
  if (Cars.empty()) return;
  int last = static_cast<int>(Cars.size()) - 1;
  // Wraps past the end, and an index outside the list also restarts at 0: with three cars, 1 gives
  // 2, while 2, 7 and -1 give 0.
  CarIndex = CarIndex >= last || CarIndex < 0 ? 0 : CarIndex + 1;
  // Hiding every car first leaves one active, which SetPaint relies on when it finds the body by
  // tag.
  for (auto& car : Cars) show(car, false);
  show(Cars[CarIndex], true);
  show_stored_power();
  start_trials_over();
  start_routine(wait());
  play("ButtonClick");
}

void CanvasManager::Previous() {
  if (Cars.empty()) return;
  int last = static_cast<int>(Cars.size()) - 1;
  // The mirror of Next: with three cars, 2 gives 1, while 0, -1 and 7 give 2.
  CarIndex = CarIndex <= 0 || CarIndex > last ? last : CarIndex - 1;
  for (auto& car : Cars) show(car, false);
  show(Cars[CarIndex], true);
  show_stored_power();
  start_trials_over();
  start_routine(wait());
  play("ButtonClick");
}

void CanvasManager::BuyCar() {
  engine::log(std::to_string(prefs::get_int("coin", 0)));
  // From here on k, not CarIndex, names the car, so price, ownership key and event agree even when
  // CarIndex was out of range.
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
  // The view stays off while the animator runs the purchase shot; BuyAnimWait turns it back on
  // after 7.5 s.
  if (CameraView) CameraView->set_enabled(false);
  show(CarSelectionpanel, true);
  onCarBought.fire(k);
}

// Pass is set 1 s into the purchase and Pass1 at 2.22 s, both well before BuyAnimWait clears them.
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
  // Cleared so that the next purchase starts with both flags false and waitin can raise them in
  // turn again.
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
    // The sum stops at the int limit: 2147483000 plus 1000 is stored as 2147483647 instead of
    // turning negative.
    prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 8000), 1000));
    show(CoinsPanel, true);
  }
}
