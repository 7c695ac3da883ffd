#pragma once
// Fires one event when an object with the configured tag enters and another when it leaves.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class Trigger_for_one_tag : public engine::Component {
  ENGINE_COMPONENT(Trigger_for_one_tag)
  std::string tag;
  engine::Event OnEnter, OnExit;
  void on_trigger_enter(engine::SceneObject& other) override;
  void on_trigger_exit(engine::SceneObject& other) override;
};
