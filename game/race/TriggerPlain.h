#pragma once
// Switches an animation on when the player's car drives in.
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class TriggerPlain : public engine::Component {
  ENGINE_COMPONENT(TriggerPlain)
  engine::Ref<anim::Animator> animator;
  void on_trigger_enter(engine::SceneObject& other) override;
};
