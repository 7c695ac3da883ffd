/*
 * Runs a script line by line against a State that lasts as long as the Console, so settings such
 * as dt carry over from one line to the next. run() stops at the first line that does not pass,
 * and run_line() turns failures and exceptions into a printed message and a status.
 */
#include "platform/console/console.h"

#include <exception>
#include <string>

#include "platform/console/commands.h"
#include "platform/console/lexer.h"
#include "platform/console/state.h"

namespace console {

Console::Console(engine::World& world, std::ostream& out) : state_(std::make_unique<State>(world, out)) {}

// Defined here, where State is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
Console::~Console() = default;

void Console::after_each_frame(std::function<void()> call) {
  state_->after_frame = std::move(call);
}

double Console::dt() const {
  return state_->dt;
}

bool Console::finished() const {
  return state_->finished;
}

int Console::run(std::istream& script, std::string_view source_name) {
  source_ = std::string(source_name);
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Counts ignored lines too, so messages match the line numbers in the script.
    ++number;
    int status = run_line(line, number);
    if (status != kPassed || state_->finished) return status;
  }
  return kPassed;
}

int Console::run_line(std::string_view line, int line_number) {
  if (is_ignored(line)) return kPassed;
  std::ostream& out = state_->out;
  std::string where = source_ + ":" + std::to_string(line_number) + ": ";
  int status = kPassed;
  try {
    Outcome o = execute(*state_, trim(line));
    if (o.failed) {
      out << where << o.message << '\n';
      status = kExpectFailed;
    }
  } catch (const ScriptError& e) {
    out << where << e.what() << '\n';
    status = kScriptError;
  } catch (const std::exception& e) {
    // The game's own code threw; the script cannot go on, but the run ends with a message.
    out << where << "the game failed: " << e.what() << '\n';
    status = kScriptError;
  }
  out.flush();
  return status;
}

}  // namespace console
