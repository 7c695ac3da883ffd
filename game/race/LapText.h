#pragma once
// The lap the player is on, in a lap race: "LAP 2" (the races end on the clock, so there is no
// total), or "LAP 1/2" where the race is won with an exact number of laps, which then says
// when those laps are done and when there were too many.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class LapText : public engine::Component {
  ENGINE_COMPONENT(LapText)
  engine::Ref<engine::Component> race;  // the level's race component
  engine::Ref<ui::Label> txt;

  void on_frame() override;
};

// The text for laps driven, with the laps the race is won with (0: no such number).
std::string lap_text(int laps, int laps_needed);
