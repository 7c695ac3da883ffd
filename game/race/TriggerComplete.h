#pragma once
// The finish line: records that the player finished and at which place, and hands the
// player's car to a computer driver.
#include "platform/engine/component.h"

class TriggerComplete : public engine::Component {
  ENGINE_COMPONENT(TriggerComplete)
  void on_trigger_enter(engine::SceneObject& other) override;
};
