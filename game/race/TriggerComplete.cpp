#include "game/race/TriggerComplete.h"

#include "game/race/WayPointCalculator.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"

void TriggerComplete::on_trigger_enter(engine::SceneObject& other) {
  engine::log(other.tag());
  if (other.tag() != "Body1") return;
  prefs::set_int("Com", 1);
  // Before the ranker's table exists (or without a ranker) every car still holds the place
  // the table starts with: behind all computer cars, or first when there are none.
  auto* ranker = WayPointCalculator::instance.get();
  if (ranker && !ranker->PositionData.empty()) {
    prefs::set_int("Rank", ranker->PositionData.back().Position);
  } else {
    int computer_cars = static_cast<int>(world().find_objects_with_tag("Ai").size());
    prefs::set_int("Rank", computer_cars + 1);
  }
  engine::SceneObject* root = other.parent() ? other.parent()->parent() : nullptr;
  if (root) vehicle::add_computer_driver(*root);
}

ENGINE_REFLECT(TriggerComplete) {}
