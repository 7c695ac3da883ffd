#pragma once
// What a level does with the direction of its course: counts only the lap line's crossings
// that go the right way, and warns a player who drives the wrong way.
#include <string>

#include "game/race/GameManager.h"
#include "platform/vehicle/waypoints.h"
#include "scenes/kit.h"

namespace scenes {

// The trigger on `lap_line` for collider tag `tag` and what the scene binds to it for that car
// (`car`, or the player's car of `gm` when null): the returned event fires for each crossing
// that counts. The filter sits on a child of the line named `name` + " Crossings".
engine::Event& lap_line_crossings(World& w, SceneObject& lap_line, const std::string& tag, GameManager& gm,
                                  SceneObject* car, const std::string& name);

// "WRONG WAY" across the middle of the level's HUD, and what shows it.
void place_wrong_way(World& w, SceneObject& level_root, SceneObject& hud, GameManager& gm,
                     vehicle::WaypointsContainer& course);

}  // namespace scenes
