/*
 * Moves the game forward: scene switches to a new scene, frames and wait run a number of frames,
 * and dt sets the step that later waits divide by. Both counts pass through frame_count before
 * run_frames, so neither can exceed kMaxFrames.
 */
#include <cmath>
#include <cstdint>

#include "platform/console/commands.h"
#include "platform/console/literal.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace console {

namespace {

// Far more than any test runs, and small enough that a typo cannot hang a run for days.
constexpr std::uint64_t kMaxFrames = 1'000'000'000;

std::uint64_t frame_count(double n, std::string_view what) {
  // Negated so that NaN is refused as well. The test must precede the cast below, since converting
  // a double too large for the integer type is undefined.
  if (!(n <= static_cast<double>(kMaxFrames)))
    throw ScriptError(std::string(what) + " would run more than " + std::to_string(kMaxFrames) + " frames");
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

}  // namespace

Outcome cmd_scene(State& st, Scanner& args) {
  std::string_view raw = args.rest();
  if (raw.empty()) throw ScriptError("scene needs a NAME or build INDEX");
  Literal lit = parse_literal(raw);
  const engine::SceneEntry* entry = nullptr;
  // An unquoted number is a build index; quotes let a scene named "2" be reached by name.
  if (!lit.quoted && lit.kind == Literal::Kind::number) {
    auto index = parse_integer(lit.text);
    if (!index || *index < INT32_MIN || *index > INT32_MAX ||
        !(entry = st.world.scenes().by_index(static_cast<int>(*index))))
      throw ScriptError("no scene at build index " + lit.text);
  } else if (!(entry = st.world.scenes().by_name(lit.text))) {
    throw ScriptError("no scene named \"" + lit.text + "\" in the build list");
  }
  st.world.change_scene_now(entry->index);
  // One frame lets the new scene run before the next command, unless the change made the game
  // quit.
  if (!check_quit(st)) run_frames(st, 1);
  return {};
}

Outcome cmd_dt(State& st, Scanner& args) {
  double d = number_arg(args, "dt SECONDS");
  args.expect_end("dt SECONDS");
  if (d <= 0) throw ScriptError("dt must be more than 0");
  st.dt = d;
  return {};
}

Outcome cmd_frames(State& st, Scanner& args) {
  std::string_view w = args.word();
  args.expect_end("frames N");
  auto n = parse_integer(w);
  if (!n || *n < 0)
    throw ScriptError("frames needs a whole number N of frames, not \"" + std::string(w) + "\"");
  run_frames(st, frame_count(static_cast<double>(*n), "frames"));
  return {};
}

Outcome cmd_wait(State& st, Scanner& args) {
  double s = number_arg(args, "wait SECONDS");
  args.expect_end("wait SECONDS");
  // The time is divided by the current dt and rounded up: with dt 0.1, wait 0.25 is 2.5 steps and
  // runs 3 frames. wait 0 runs none.
  if (s < 0) throw ScriptError("wait cannot go back in time");
  // The frame that reaches S within rounding is the last one, as for delays in the game.
  double n = std::ceil(s / st.dt - engine::Time::kEpsilon);
  run_frames(st, frame_count(n, "wait"));
  return {};
}

}  // namespace console
