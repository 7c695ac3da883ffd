/*
 * Moves a director's time forward each frame and switches clip targets to match. Play, or on_start
 * with playOnAwake, starts from zero; on_frame then adds the frame's delta, handles the end of the
 * timeline, and calls evaluate. The targets depend only on the current time, so evaluate can run
 * after any change to it.
 */
#include "platform/anim/timeline.h"

#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

ENGINE_ENUM_NAMES(anim::WrapMode, "None", "Loop")

namespace anim {

void PlayableDirector::Play() {
  time = 0;
  playing = true;
  ++plays;
  // Applied at time 0, so clips starting at 0 switch on now and the later ones switch off without
  // waiting for a frame.
  evaluate();
}

void PlayableDirector::Stop() {
  playing = false;
}

void PlayableDirector::on_start() {
  if (playOnAwake) Play();
}

void PlayableDirector::on_frame() {
  if (!playing) return;
  const auto& t = world().time();
  time += unscaledTime ? t.unscaled_delta : t.delta;
  // Written as a negation so that NaN lands here along with zero and negative durations, which
  // keeps them away from fmod.
  if (!(duration > 0)) {
    time = 0;
    playing = false;
  } else if (time >= duration) {
    if (extrapolationMode == WrapMode::Loop) {
      // Keeps the overshoot so the loop does not drift: with duration 4, a time of 4.1 becomes
      // 0.1.
      time = std::fmod(time, duration);
    } else {
      // Clip ends are exclusive, so a clip ending exactly at duration is switched off by the
      // evaluate below, which also runs on this last frame.
      time = duration;
      playing = false;
    }
  }
  evaluate();
}

void PlayableDirector::evaluate() {
  for (const auto& c : clips) {
    auto* target = c.target.get();
    if (!target) continue;
    bool on = time >= c.start && time < c.end;
    // Calls set_active only on a change, not on each frame a clip lasts.
    if (target->active_self() != on) target->set_active(on);
  }
}

ENGINE_REFLECT(ActivationClip) {
  t.field("target", &ActivationClip::target)
      .field("start", &ActivationClip::start)
      .field("end", &ActivationClip::end);
}

ENGINE_REFLECT(PlayableDirector) {
  t.field("clips", &PlayableDirector::clips)
      .field("duration", &PlayableDirector::duration)
      .field("extrapolationMode", &PlayableDirector::extrapolationMode)
      .field("playOnAwake", &PlayableDirector::playOnAwake)
      .field("unscaledTime", &PlayableDirector::unscaledTime)
      .field("time", &PlayableDirector::time)
      .field("playing", &PlayableDirector::playing)
      .field("plays", &PlayableDirector::plays)
      .op("Play", &PlayableDirector::Play)
      .op("Stop", &PlayableDirector::Stop)
      .op("Pause", &PlayableDirector::Pause)
      .op("Resume", &PlayableDirector::Resume);
}

}  // namespace anim
