#pragma once
// Plays its timeline once when it starts and again on every `PLaytimeline()`.
#include "platform/anim/timeline.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class playtimeline : public engine::Component {
  ENGINE_COMPONENT(playtimeline)
  engine::Ref<anim::PlayableDirector> playdirect;

  void PLaytimeline();
  void on_start() override;
};
