/*
 * Fires OnEnter or OnExit on an exact tag match. No count of objects inside is kept, so with two
 * matching ones in the trigger the first to leave already fires OnExit.
 */
#include "game/race/Trigger_for_one_tag.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void Trigger_for_one_tag::on_trigger_enter(engine::SceneObject& other) {
  if (other.tag() == tag) OnEnter.fire();
}

void Trigger_for_one_tag::on_trigger_exit(engine::SceneObject& other) {
  if (other.tag() == tag) OnExit.fire();
}

ENGINE_REFLECT(Trigger_for_one_tag) {
  t.field("tag", &Trigger_for_one_tag::tag)
      .field("OnEnter", &Trigger_for_one_tag::OnEnter)
      .field("OnExit", &Trigger_for_one_tag::OnExit);
}
