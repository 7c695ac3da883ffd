// Engine and suspension/camber upgrades, their indicators and the modification view.
#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "game/garage/UiCustumization.h"
#include "game/race/CameraRotate.h"
#include "platform/anim/tween.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

using garage::play;
using garage::show;

namespace {

const engine::Color kGain{0, 1, 0, 1};
const engine::Color kLoss{1, 0, 0, 1};
// The price label of a step that would add nothing: the car is at the package's top speed.
const char* const kAtTopSpeed = "AT TOP SPEED";

vehicle::CarController* controller(const CanvasManager::Objects& cars, int k) {
  if (k < 0 || !cars[k]) return nullptr;
  return vehicle::controller_of(*cars[k]);
}

void turn_about_z(const CanvasManager::Object& indicator, float degrees) {
  if (indicator) indicator->set_local_rotation(engine::quat_from_euler(engine::Vec3(0, 0, degrees)));
}

}  // namespace

float CanvasManager::factory_power(int k) const {
  return k >= 0 && k < static_cast<int>(EngineDefaultPowers.size()) ? EngineDefaultPowers[k] : 0;
}

bool CanvasManager::preview_power(float power, const Text& price_text, float coins_per_unit) {
  int k = car_on_show();
  auto* c = controller(Cars, k);
  // The package holds a top speed at its limit, so a preview shows, and is priced at, what the
  // car will really do. A step the limit leaves nothing of is not offered.
  if (power > vehicle::kMaxTopSpeed) {
    power = vehicle::kMaxTopSpeed;
    if (!(power > EnginePower)) {
      preview_car_ = -1;
      NewEnginePower = EnginePower;
      if (c) c->maxspeed = EnginePower;
      if (price_text) price_text->text = kAtTopSpeed;
      return false;
    }
  }
  NewEnginePower = power;
  preview_car_ = k;
  if (c) c->maxspeed = NewEnginePower;
  if (EnginePowerText) EnginePowerText->color = NewEnginePower >= EnginePower ? kGain : kLoss;
  float price = NewEnginePower * coins_per_unit;
  if (price_text) price_text->text = ui::format_number(price, "##,###");
  return true;
}

// A purchase sells the preview on show: made on this car, within the package's limit, and never
// taking the car below its factory power.
bool CanvasManager::preview_on_show() const {
  int k = car_on_show();
  return k >= 0 && preview_car_ == k && NewEnginePower >= factory_power(k) &&
         NewEnginePower <= vehicle::kMaxTopSpeed;
}

void CanvasManager::EngineUpgrade(int k) {
  int i = game::stored_index("CarIndex", CarIndex, EngineDefaultPowers.size());
  if (i < 0) return;
  float d = EngineDefaultPowers[i];
  if (preview_power(d + static_cast<float>(k) / 100.0f * d, EnginePriceText, 30)) play("EngineUpgrade");
}

void CanvasManager::BuyEngine() {
  float p = NewEnginePower * 30;
  int coins = prefs::get_int("coin", 0);
  if (preview_on_show() && p <= static_cast<float>(coins)) {
    int k = car_on_show();
    prefs::set_float("Car" + std::to_string(k) + "EnginePower", NewEnginePower);
    prefs::set_int("coin", garage::coins_after(coins, p));
    if (auto* c = controller(Cars, k)) EnginePower = c->maxspeed;
    prefs::set_int("TutorialGame", 1);
  }
  Back();
}

void CanvasManager::SusImpact() {
  preview_power(EnginePower + EnginePower * 0.1f, SusPriceText, 10);
}

void CanvasManager::ChamImpact() {
  preview_power(EnginePower + EnginePower * 0.1f, ChamPriceText, 10);
}

void CanvasManager::BuySusCham() {
  float p = NewEnginePower * 10;
  int coins = prefs::get_int("coin", 0);
  // Also refuses a price that is not a number: no comparison with it holds.
  if (!preview_on_show() || !(p <= static_cast<float>(coins))) return;
  int k = car_on_show();
  prefs::set_float("Car" + std::to_string(k) + "EnginePower", NewEnginePower);
  prefs::set_int("coin", garage::coins_after(coins, p));
  if (auto* u = UiCustumization::instance.get()) u->SaveStats();
  if (auto* c = controller(Cars, k)) EnginePower = c->maxspeed;
}

void CanvasManager::FrontChamberUiMove(ui::Slider* slider) {
  if (slider) turn_about_z(FrontChamberUI, slider->value);
}
void CanvasManager::BackChamberUiMove(ui::Slider* slider) {
  if (slider) turn_about_z(BackChamberUI, -slider->value);
}
void CanvasManager::FrontSusUIMove(ui::Slider* slider) {
  if (slider) turn_about_z(SusUI, 5 * slider->value);
}
void CanvasManager::BackSusUIMove(ui::Slider* slider) {
  if (slider) turn_about_z(SusUI, -5 * slider->value);
}

namespace {

void slide_all(const CanvasManager& cm, float by) {
  for (const CanvasManager::Object* o :
       {&cm.ModificationPanel, &cm.BuyModificationPanel, &cm.SusBtn, &cm.ChamBtn, &cm.RimBtn, &cm.PaintBtn,
        &cm.NeonBtn, &cm.EngineBtn, &cm.Title, &cm.LeftBtn})
    if (auto* e = o->get()) anim::move_local_x(*e, anim::local_position(*e).x + by, 0.1f);
}

}  // namespace

void CanvasManager::ModificationShow() {
  slide_all(*this, 850);
  show(PrevBtn, true);
  show(PrevBtn1, true);
  show(NxtBtn, false);
  show(NxtBtn1, false);
  if (auto* rig = world().find_object_with_tag("CamRotate")) {
    if (auto* orbit = rig->get_component<::CameraRotate>()) orbit->set_enabled(false);
    anim::rotate_local(*rig, CameraRotate, 1);
    anim::move_local(*rig, CameraOriginalPos, 1);
  }
  if (auto* cam = world().find_object_with_tag("MainCamera")) anim::move_local(*cam, CameraPos1, 1);
}

void CanvasManager::ModificationHide() {
  slide_all(*this, -850);
  show(PrevBtn, false);
  show(PrevBtn1, false);
  show(NxtBtn, true);
  show(NxtBtn1, true);
}
