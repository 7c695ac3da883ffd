/*
 * Runs one console line: the first word picks a function from a fixed table, and that function
 * reads its arguments from the same Scanner. Script mistakes leave as ScriptError, while a failed
 * expectation comes back in the Outcome.
 */
#include "platform/console/commands.h"

#include <utility>

#include "platform/console/commands_ads.h"
#include "platform/console/literal.h"

namespace console {

// In its own file: the only command that needs the renderer.
Outcome cmd_screenshot(State& st, Scanner& args);
// In their own file: driving the player's car.
Outcome cmd_autopilot(State& st, Scanner& args);
Outcome cmd_control(State& st, Scanner& args);
Outcome cmd_tilt(State& st, Scanner& args);

namespace {

// A command can be reached only through this table. The search takes the first match, so a
// repeated name would hide the later entry.
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"scene", cmd_scene},     {"dt", cmd_dt},           {"frames", cmd_frames},
    {"wait", cmd_wait},       {"press", cmd_press},     {"key", cmd_key},
    {"pointer", cmd_pointer}, {"screen", cmd_screen},   {"slide", cmd_slide},
    {"type", cmd_type},       {"app", cmd_app},         {"clock", cmd_clock},
    {"network", cmd_network}, {"call", cmd_call},       {"set", cmd_set},
    {"setpref", cmd_setpref}, {"delpref", cmd_delpref}, {"print", cmd_print},
    {"expect", cmd_expect},   {"members", cmd_members}, {"screenshot", cmd_screenshot},
    {"ads", cmd_ads},         {"ad", cmd_ad},           {"autopilot", cmd_autopilot},
    {"control", cmd_control}, {"tilt", cmd_tilt},       {"text", cmd_text},
};

}  // namespace

// The Scanner is handed on with the name already consumed, so the command sees just its arguments.
Outcome execute(State& st, std::string_view line) {
  Scanner sc(line);
  std::string_view name = sc.word();
  for (const auto& [n, run] : kCommands)
    if (n == name) return run(st, sc);
  throw ScriptError("unknown command " + std::string(name));
}

// `what` names the argument in the error: with "dt" and the word abc, the message is "dt must be a
// number, not abc".
double number_arg(Scanner& args, std::string_view what) {
  std::string_view w = args.word();
  if (w.empty()) throw ScriptError(std::string(what) + " is missing");
  auto d = parse_number(w);
  if (!d) throw ScriptError(std::string(what) + " must be a number, not " + std::string(w));
  return *d;
}

}  // namespace console
