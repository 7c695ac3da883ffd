#include "game/race/TriggerComplete.h"

#include "game/race/WayPointCalculator.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"

void TriggerComplete::on_trigger_enter(engine::SceneObject& other) {
  engine::log(other.tag());
  if (other.tag() != "Body1") return;
  prefs::set_int("Com", 1);
  // Without a ranker, or before its table exists, the place is unknown: nothing is stored
  // rather than a made-up place.
  auto* ranker = WayPointCalculator::instance.get();
  if (ranker && !ranker->PositionData.empty()) {
    prefs::set_int("Rank", ranker->PositionData.back().Position);
  } else {
    engine::log("TriggerComplete: no standings yet; \"Rank\" not written");
  }
  engine::SceneObject* root = other.parent() ? other.parent()->parent() : nullptr;
  if (root) vehicle::add_computer_driver(*root);
}

ENGINE_REFLECT(TriggerComplete) {}
