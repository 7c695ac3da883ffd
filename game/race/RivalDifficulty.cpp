/*
 * Hands the stored difficulty to the ComputerDriver of each listed car; empty references and cars
 * without such a driver are skipped.
 */
#include "game/race/RivalDifficulty.h"

#include "game/core/DifficultySetting.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"

void RivalDifficulty::on_start() {
  const int stored = prefs::get_int(game::kDifficultyKey, game::kNormalDifficulty);
  const int level = game::stored_difficulty();
  // The raw value is read just for this comparison: a difference means stored_difficulty replaced
  // it, and the cars get the replacement.
  if (stored != level)
    engine::log_warning("stored \"Difficulty\" " + std::to_string(stored) +
                            " is not 0, 1 or 2; the computer cars drive as on normal",
                        "difficulty");
  for (auto& car : cars)
    if (car)
      if (auto* driver = car->get_component<vehicle::ComputerDriver>()) driver->SetDifficulty(level);
}

ENGINE_REFLECT(RivalDifficulty) {
  t.field("cars", &RivalDifficulty::cars);
}
