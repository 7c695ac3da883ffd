/*
 * Passes whole-car switches on to the vehicle package. The car pointer is tested before it is
 * dereferenced, then the sound child or controller where one is needed; a missing one ends the
 * call without a log line.
 */
#include "game/core/car.h"

#include "platform/vehicle/vehicle.h"

namespace game {

void set_kinematic(engine::SceneObject* car, bool kinematic) {
  if (car) vehicle::set_kinematic(*car, kinematic);
}

void show_sounds(engine::SceneObject* car, bool shown) {
  if (!car) return;
  if (auto* s = vehicle::sound_child(*car)) s->set_active(shown);
}

void set_controllable(engine::SceneObject* car, bool on) {
  if (!car) return;
  if (auto* c = vehicle::controller_of(*car)) c->set_controllable(on);
}

void set_sound_mode(engine::SceneObject* car, bool on) {
  if (!car) return;
  if (auto* c = vehicle::controller_of(*car)) c->set_sound(on);
}

}  // namespace game
