/*
 * Passes the scene's button, lap line and result events to the world's replay session and keeps no
 * race state of its own. Events are reported as they happen, the late frame call then closes the
 * frame, and destruction ends the session.
 */
#include "game/replay/RaceReplay.h"

#include "game/replay/race_session.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

void RaceReplay::Nitro() {
  replay::session(world()).clicked(replay::kNitro);
}
void RaceReplay::Pause() {
  replay::session(world()).clicked(replay::kPause);
}
void RaceReplay::Resume() {
  replay::session(world()).clicked(replay::kResume);
}
void RaceReplay::LapLine() {
  replay::session(world()).lap_line();
}
void RaceReplay::Complete() {
  replay::session(world()).result(replay::Outcome::complete);
}
void RaceReplay::Fail() {
  replay::session(world()).result(replay::Outcome::fail);
}

// The banner is set in both cases, so an ordinary race hides one that the scene left visible.
void RaceReplay::on_start() {
  if (banner) banner->set_active(replay::session(world()).playing());
}

void RaceReplay::on_late_frame() {
  replay::session(world()).frame_done();
}

void RaceReplay::on_destroyed() {
  replay::session(world()).end();
}

ENGINE_REFLECT(RaceReplay) {
  t.field("banner", &RaceReplay::banner)
      .op("Nitro", &RaceReplay::Nitro)
      .op("Pause", &RaceReplay::Pause)
      .op("Resume", &RaceReplay::Resume)
      .op("LapLine", &RaceReplay::LapLine)
      .op("Complete", &RaceReplay::Complete)
      .op("Fail", &RaceReplay::Fail);
}
