/*
 * Fires OnEnter each time an object enters whose tag is one of four fixed names. The match is
 * exact, so the mixed upper and lower case matters.
 */
#include "game/race/triggers_wit_fourtags.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

void triggers_wit_fourtags::on_trigger_enter(engine::SceneObject& other) {
  const std::string& t = other.tag();
  if (t == "Player" || t == "Enemy" || t == "enemy1" || t == "enemy2") OnEnter.fire();
}

ENGINE_REFLECT(triggers_wit_fourtags) {
  t.field("player", &triggers_wit_fourtags::player)
      .field("Enemy", &triggers_wit_fourtags::Enemy)
      .field("OnEnter", &triggers_wit_fourtags::OnEnter);
}
