#pragma once
// What a console keeps between lines, and running frames the way every command does.
#include <cstdint>
#include <functional>
#include <ostream>

namespace engine {
class World;
}

namespace console {

struct State {
  State(engine::World& w, std::ostream& o) : world(w), out(o) {}

  engine::World& world;
  std::ostream& out;
  double dt = 1.0 / 60.0;
  std::uint64_t log_read = 0;         // the log's total when `print log` last ran
  std::function<void()> after_frame;  // run after every frame's step (the window draws there)
  // The quit flag was already dealt with (after `app quit`, or after the game's own quit):
  // the world cannot clear it, so it is remembered here.
  bool quit_seen = false;
  bool finished = false;  // the game quit: a script stops here
};

// Runs frames at the current frame time, stopping early when the game quits.
void run_frames(State& st, std::uint64_t n);
// Notices a quit the game asked for, delivers the quit callbacks and marks the script finished.
bool check_quit(State& st);

}  // namespace console
