#pragma once
// The engine's diagnostic log. Lines are kept exactly as given: no level, no prefix.
// Some components log every frame, so the log keeps a count per distinct line and only
// the most recent lines, never every line for ever. Each line has a level and, where the
// line itself does not say, what wrote it or what failed (its source). Both are kept beside
// the text, never in it: counts and reads (the console's `log` and `count log`) go by the
// text alone, and the terminal's copy shows them. A call site names its subsystem as the
// source, never as a prefix of its own in the text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class Severity {
  kDebug,    // what the game is doing, for whoever follows it with --verbose
  kInfo,     // something the player should know that is not a fault (a file saved, no sound)
  kWarning,  // something did not work and the game goes on with a safe default
  kError,    // a file, a service or a step could not be used
};

struct LogLine {
  std::string_view text;
  Severity severity = Severity::kDebug;
  std::string_view source;  // the subsystem, service or file the line is about, when the text does not say
  std::uint64_t count = 0;  // times this exact line was written (0: past the distinct-line limit)
};

class Log {
 public:
  static constexpr std::size_t kRecentLines = 4096;
  static constexpr std::size_t kDistinctLines = 65536;

  void write(std::string_view line, Severity severity = Severity::kDebug, std::string_view source = {});

  // How many times this exact line was written since the last clear().
  std::uint64_t count(std::string_view line) const;
  std::uint64_t total() const { return total_; }

  // Lines written since the last take_unread(), oldest first. When more were written than
  // the log keeps, `dropped` says how many of them are gone.
  std::vector<std::string> take_unread(std::uint64_t* dropped = nullptr);
  const std::deque<std::string>& recent() const { return recent_; }
  // The level and source of each line of recent(), in the same order.
  struct Origin {
    Severity severity = Severity::kDebug;
    std::string source;
  };
  const std::deque<Origin>& recent_origins() const { return origins_; }
  // The texts of the recent lines written with this source, oldest first.
  std::vector<std::string> recent_from(std::string_view source) const;

  // A copy of every line goes here as well (standard error in the program, nothing in tests).
  void set_echo(std::function<void(const LogLine&)> echo) { echo_ = std::move(echo); }
  void clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::deque<std::string> recent_;
  std::deque<Origin> origins_;
  std::unordered_map<std::string, std::uint64_t, Hash, std::equal_to<>> counts_;
  std::uint64_t total_ = 0;
  std::uint64_t read_upto_ = 0;  // value of total_ at the last take_unread()
  std::function<void(const LogLine&)> echo_;
};

// The process's log, which every subsystem writes to.
Log& log();
// A line of the game's own diagnostics, as the game words it.
inline void log(std::string_view line) {
  log().write(line);
}
inline void log_debug(std::string_view line, std::string_view source) {
  log().write(line, Severity::kDebug, source);
}
inline void log_info(std::string_view line, std::string_view source = {}) {
  log().write(line, Severity::kInfo, source);
}
// Something did not work and the game goes on with a safe default.
inline void log_warning(std::string_view line, std::string_view source = {}) {
  log().write(line, Severity::kWarning, source);
}
// Something failed: a file, a service or a step could not be used.
inline void log_error(std::string_view line, std::string_view source = {}) {
  log().write(line, Severity::kError, source);
}

}  // namespace engine
