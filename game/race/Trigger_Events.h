#pragma once
// Fires its event when the player's car or a computer car tagged "Enemy" drives in.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class Trigger_Events : public engine::Component {
  ENGINE_COMPONENT(Trigger_Events)
  std::string player, Enemy;
  engine::Event OnEnter;
  void on_trigger_enter(engine::SceneObject& other) override;
};
