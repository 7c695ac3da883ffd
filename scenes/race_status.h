#pragma once
// Where the player stands in a level's race, on the level's HUD: the place ("2/4"), the lap
// ("LAP 2") and, for the first seconds, what the race asks ("Finish ahead of Viper"); and
// how the race ended, on the result panels.
#include <string>
#include <vector>

#include "scenes/kit.h"
#include "scenes/race_frame.h"
#include "scenes/tracks.h"

namespace scenes {

// The goal line of a race against the named computer cars.
std::string goal_of(Race race, const std::vector<std::string>& rivals);

// Also records the race's result for the frame's complete and fail panels when the level
// reports it.
void place_race_status(World& w, RaceFrame& frame, SceneObject& hud, SceneObject& race_obj,
                       engine::Component& race, Race kind, const std::vector<std::string>& rivals);

}  // namespace scenes
