#pragma once
// The console's commands. Each takes the rest of its line; a broken line throws ScriptError.
#include <string>
#include <string_view>

#include "platform/console/lexer.h"
#include "platform/console/state.h"

namespace console {

struct Outcome {
  bool failed = false;  // an expect that did not hold
  std::string message;
};

// One non-blank, non-comment line.
Outcome execute(State& st, std::string_view line);

using Command = Outcome (*)(State& st, Scanner& args);

// Time and scenes.
Outcome cmd_scene(State& st, Scanner& args);
Outcome cmd_dt(State& st, Scanner& args);
Outcome cmd_frames(State& st, Scanner& args);
Outcome cmd_wait(State& st, Scanner& args);
// What a player and the device do.
Outcome cmd_press(State& st, Scanner& args);
Outcome cmd_key(State& st, Scanner& args);
Outcome cmd_text(State& st, Scanner& args);
Outcome cmd_pointer(State& st, Scanner& args);
Outcome cmd_screen(State& st, Scanner& args);
Outcome cmd_slide(State& st, Scanner& args);
Outcome cmd_type(State& st, Scanner& args);
Outcome cmd_app(State& st, Scanner& args);
Outcome cmd_clock(State& st, Scanner& args);
Outcome cmd_network(State& st, Scanner& args);
// Reaching into the game's state.
Outcome cmd_call(State& st, Scanner& args);
Outcome cmd_set(State& st, Scanner& args);
Outcome cmd_setpref(State& st, Scanner& args);
Outcome cmd_delpref(State& st, Scanner& args);
// Looking at it.
Outcome cmd_print(State& st, Scanner& args);
Outcome cmd_expect(State& st, Scanner& args);
Outcome cmd_members(State& st, Scanner& args);

// A number argument that must be there and be finite.
double number_arg(Scanner& args, std::string_view what);

}  // namespace console
