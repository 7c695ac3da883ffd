#pragma once
// The headless console: a line-oriented script language that drives the game from outside
// (scenes, frames, input, calls into registered components) and checks what happened.
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace console {

struct State;

// What a script or a line ends with.
inline constexpr int kPassed = 0;
inline constexpr int kExpectFailed = 1;
inline constexpr int kScriptError = 2;

class Console {
 public:
  Console(engine::World& world, std::ostream& out);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Runs a whole script; returns 0 when every expect held, 1 at the first failed expect
  // (after printing line number, expression, expected and actual), 2 on a script error
  // (line number and what is wrong). A quit requested by the game ends the script with the
  // status so far.
  int run(std::istream& script, std::string_view source_name);
  // Runs one line (for an interactive prompt); same statuses. Messages name the source of
  // the last run, "console" before any.
  int run_line(std::string_view line, int line_number);

  // Called after every frame the console runs: the window's program draws the frame there.
  void after_each_frame(std::function<void()> call);

  double dt() const;
  // The game asked to quit; run() stops at this point.
  bool finished() const;

 private:
  std::unique_ptr<State> state_;
  std::string source_ = "console";
};

}  // namespace console
