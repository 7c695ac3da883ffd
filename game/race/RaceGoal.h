#pragma once
// What the race asks of the player ("Finish ahead of Viper and Blaze"), shown on its band for
// the first seconds of the race and then faded out. Race time only: a paused race keeps it.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class RaceGoal : public engine::Component {
  ENGINE_COMPONENT(RaceGoal)
  std::string goal;
  float seconds = 6;  // how long it stays, the fade included
  engine::Ref<ui::Label> txt;
  engine::Ref<ui::CanvasGroup> band;  // what is hidden at the end: the text and what it sits on
  float shown = 0;                    // race seconds it has been shown

  void on_start() override;
  void on_frame() override;
};
