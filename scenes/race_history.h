#pragma once
// The level's entry in the results history: what keeps the race's result once it is decided.
#include "game/race/LEVEL.h"
#include "scenes/kit.h"
#include "scenes/tracks.h"

namespace scenes {

// Call once the level under `level_root` is built: its race component (on "Race") and, in a lap
// race, the player's counted lap-line crossings are wired to the record.
void place_race_record(SceneObject& level_root, LEVEL& level, const Course& course);

}  // namespace scenes
