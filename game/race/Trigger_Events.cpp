/*
 * Fires OnEnter each time an object tagged "Player" or "Enemy" enters the trigger; repeated
 * entries fire again, other tags are ignored.
 */
#include "game/race/Trigger_Events.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void Trigger_Events::on_trigger_enter(engine::SceneObject& other) {
  if (other.tag() == "Player" || other.tag() == "Enemy") OnEnter.fire();
}

ENGINE_REFLECT(Trigger_Events) {
  t.field("player", &Trigger_Events::player)
      .field("Enemy", &Trigger_Events::Enemy)
      .field("OnEnter", &Trigger_Events::OnEnter);
}
