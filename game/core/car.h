#pragma once
// What the race components do to a whole car: freeze or release its physics body, and hide
// or show its sound child. A missing car or part is skipped: a half-built scene must not
// crash the race.
#include "platform/engine/scene_object.h"

namespace game {

void set_kinematic(engine::SceneObject* car, bool kinematic);
void show_sounds(engine::SceneObject* car, bool shown);
void set_controllable(engine::SceneObject* car, bool on);
void set_sound_mode(engine::SceneObject* car, bool on);

}  // namespace game
