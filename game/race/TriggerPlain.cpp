/*
 * Enables the animator when an object tagged "Player" enters the trigger; leaving does not disable
 * it.
 */
#include "game/race/TriggerPlain.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void TriggerPlain::on_trigger_enter(engine::SceneObject& other) {
  if (other.tag() == "Player" && animator) animator->set_enabled(true);
}

ENGINE_REFLECT(TriggerPlain) {
  t.field("animator", &TriggerPlain::animator);
}
