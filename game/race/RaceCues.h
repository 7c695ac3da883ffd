#pragma once
// The level's cues: a start tone when the level starts, and a beep at each of the last seconds
// of the race clock (whichever of the two countdowns the level runs), so that the player hears
// the time running out without looking at it.
#include "game/race/TIME.h"
#include "game/race/clock_time.h"
#include "platform/audio/sound.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class RaceCues : public engine::Component {
  ENGINE_COMPONENT(RaceCues)
  // The countdown it listens to: one of the two, the other left empty.
  engine::Ref<clock_time> clock;
  engine::Ref<TIME> seconds;
  engine::Ref<audio::SoundSource> start, beep;
  int from = 5;  // the first second that beeps

  void on_start() override;
  void on_frame() override;

 private:
  float last_ = -1;  // the time left at the last frame; negative before the first
};
