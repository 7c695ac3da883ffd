#pragma once
// Fires its event when the player's car or any computer car drives in.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class triggers_wit_fourtags : public engine::Component {
  ENGINE_COMPONENT(triggers_wit_fourtags)
  std::string player, Enemy;
  engine::Event OnEnter;
  void on_trigger_enter(engine::SceneObject& other) override;
};
