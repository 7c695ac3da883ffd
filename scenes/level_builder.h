#pragma once
// Turns a course into a level root: the track with its colliders, scenery in the scene's look,
// the waypoints, the computer cars, the trigger volumes and the race component, wired to the
// scene's race frame.
#include "scenes/race_frame.h"
#include "scenes/tracks.h"

namespace scenes {

// Builds the level under `frame.level_root` (hidden; the scene's level selection shows one).
SceneObject& build_level(World& w, RaceFrame& frame, const Course& course, Look look);

}  // namespace scenes
