/*
 * Passes slider values and wheel choices on to the active player vehicle. The vehicle is looked up
 * again in each operation and not kept, so a change of car needs no update here. Saving and
 * loading are separate calls that the vehicle carries out itself. A wheel choice also updates the
 * garage manager's rim index and price label.
 */
#include "game/garage/UiCustumization.h"

#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

namespace {

vehicle::CarController* player(engine::World& w) {
  return vehicle::active_player_vehicle(w);
}

}  // namespace

void UiCustumization::on_start() {
  // The last one to start takes the reference, so an instance from a newly loaded scene replaces
  // the earlier one.
  instance = this;
}

void UiCustumization::SetFrontCambersBySlider(ui::Slider* slider) {
  // A missing vehicle or an unbound slider makes the call do nothing. The value is passed on
  // unscaled, so the slider's own range decides what the vehicle receives; the other three setters
  // work the same way.
  if (auto* car = player(world()); car && slider) car->SetFrontCamber(slider->value);
}
void UiCustumization::SetRearCambersBySlider(ui::Slider* slider) {
  if (auto* car = player(world()); car && slider) car->SetRearCamber(slider->value);
}
void UiCustumization::SetFrontSuspensionDistancesBySlider(ui::Slider* slider) {
  if (auto* car = player(world()); car && slider) car->SetFrontSuspensionDistances(slider->value);
}
void UiCustumization::SetRearSuspensionDistancesBySlider(ui::Slider* slider) {
  if (auto* car = player(world()); car && slider) car->SetRearSuspensionDistances(slider->value);
}

void UiCustumization::SaveStats() {
  if (auto* car = player(world())) car->SaveHandling();
}
void UiCustumization::LoadStats() {
  if (auto* car = player(world())) car->LoadHandling();
}

void UiCustumization::ChangeWheelsBySlider(int i) {
  if (auto* cm = CanvasManager::instance.get()) {
    cm->RimIndex = i;
    // The checked index k serves the price lookup alone; a price of 2500 reads "2,500".
    int k = game::stored_index("RimIndex", i, cm->RimPrice.size());
    if (k >= 0 && cm->RimPriceText) cm->RimPriceText->text = ui::format_number(cm->RimPrice[k], "##,###");
  }
  // Kept outside the manager test, so the wheels also change where there is no garage manager.
  if (auto* car = player(world())) car->ChangeWheels(i);
}

ENGINE_REFLECT(UiCustumization) {
  t.static_field("instance", &UiCustumization::instance)
      .op("SetFrontCambersBySlider", &UiCustumization::SetFrontCambersBySlider)
      .op("SetRearCambersBySlider", &UiCustumization::SetRearCambersBySlider)
      .op("SetFrontSuspensionDistancesBySlider", &UiCustumization::SetFrontSuspensionDistancesBySlider)
      .op("SetRearSuspensionDistancesBySlider", &UiCustumization::SetRearSuspensionDistancesBySlider)
      .op("SaveStats", &UiCustumization::SaveStats)
      .op("LoadStats", &UiCustumization::LoadStats)
      .op("ChangeWheelsBySlider", &UiCustumization::ChangeWheelsBySlider);
}
