/*
 * Waits a moment after creation, then has the active player vehicle load its handling and applies
 * the bought look and power for the stored car. The wheel operation is independent of that routine
 * and goes straight to the active vehicle.
 */
#include "game/garage/SceneCustomization.h"

#include "game/core/saved_state.h"
#include "game/garage/car_look.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"

void SceneCustomization::on_created() {
  start_routine(restore());
}

engine::Routine SceneCustomization::restore() {
  co_await engine::seconds(0.05);
  CarIndex = prefs::get_int("SelectedCar", 0);
  auto* car = vehicle::active_player_vehicle(world());
  // Without an active vehicle at this moment nothing is restored, and the routine does not try
  // again.
  if (!car) co_return;
  car->LoadHandling();
  // The race car is the car chosen in the garage; it shows and drives with what was bought.
  int n = game::stored_index("selectedcar", prefs::get_int("selectedcar", 0), 6);
  // The store keys for paint, rim and power are built from n, not from CarIndex.
  garage::apply_bought_look(car->object(), n, PaintColors);
  garage::apply_bought_power(car->object(), n);
}

void SceneCustomization::ChangeWheelsBySlider(int i) {
  if (auto* car = vehicle::active_player_vehicle(world())) car->ChangeWheels(i);
}

ENGINE_REFLECT(SceneCustomization) {
  t.field("CarIndex", &SceneCustomization::CarIndex)
      .field("PaintColors", &SceneCustomization::PaintColors)
      .field("EngineDefaultPowers", &SceneCustomization::EngineDefaultPowers)
      .op("ChangeWheelsBySlider", &SceneCustomization::ChangeWheelsBySlider);
}
