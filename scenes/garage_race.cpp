/*
 * Creates the customization object in the given world and loads its paint colours and factory
 * engine powers, both in catalogue order.
 */
#include "scenes/garage_race.h"

#include "game/garage/SceneCustomization.h"
#include "scenes/catalogue.h"

namespace scenes {

void add_garage_customization(World& w) {
  auto& c = object(w, "SceneCustomization").add_component<SceneCustomization>();
  c.PaintColors = catalogue::kPaintColors;
  for (const auto& car : catalogue::kCars) c.EngineDefaultPowers.push_back(car.factory_power);
}

}  // namespace scenes
