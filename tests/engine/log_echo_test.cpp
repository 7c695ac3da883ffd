// The terminal's copy of the log: notices and failures (every line with --verbose), each on one
// line with its level and what it is about, repeats folded; the log itself keeps the line as given.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/log_echo.h"

namespace {

// Feeds lines to a log whose echo writes into a string stream, then compares the stream with the
// exact text a terminal would get. A line travels with its severity and source: the echo decides
// from these whether to copy it and what to put in front, while the log stores the bare text and
// keeps the other two beside it. The later tests therefore look at the log itself as well as at
// the stream.
struct Written {
  std::string text;
  engine::Severity severity;
  std::string source;
};

// Each call has its own log and stream, so repeats counted for one case cannot fold lines of the
// next.
std::string echoed(const std::vector<Written>& lines, bool verbose) {
  engine::Log log;
  std::ostringstream out;
  log.set_echo(engine::terminal_echo(out, "cityracer", verbose));
  for (const auto& l : lines) log.write(l.text, l.severity, l.source);
  return out.str();
}

TEST(TerminalEcho, CopiesFailuresOnOneLineEachWithWhatFailed) {
  using S = engine::Severity;
  struct Case {
    const char* what;
    Written line;
    bool verbose;
    std::string expected;
  };
  // Debug lines appear only when verbose, without the program name. Notices add the name, and
  // warnings and errors add their level too; a source, if given, comes just before the text.
  // Control bytes are written out as hex: a newline becomes the four characters \x0a and an escape
  // \x1b, while the quotes stay as they are.
  const Case cases[] = {
      {"a debug line", {"LastDay: x", S::kDebug, ""}, false, ""},
      {"a debug line, verbose", {"LastDay: x", S::kDebug, ""}, true, "LastDay: x\n"},
      {"a debug line with its source, verbose",
       {"primary banner loaded", S::kDebug, "ads"},
       true,
       "ads: primary banner loaded\n"},
      {"a notice",
       {"no sound device: playing silently", S::kInfo, ""},
       false,
       "cityracer: no sound device: playing silently\n"},
      {"a warning", {"bad ray", S::kWarning, "physics"}, false, "cityracer: warning: physics: bad ray\n"},
      {"an error that says what failed",
       {"ERROR:Couldn't connect to server", S::kError, "time service http://127.0.0.1:9/api/ip"},
       false,
       "cityracer: error: time service http://127.0.0.1:9/api/ip: ERROR:Couldn't connect to server\n"},
      {"an error, verbose, keeps its prefix",
       {"oops", S::kError, "cross-promotion list"},
       true,
       "cityracer: error: cross-promotion list: oops\n"},
      {"text from outside stays one line and moves no cursor",
       {"picture name \"a\nb\x1b[2J\" refused", S::kWarning, "FileLoader"},
       false,
       "cityracer: warning: FileLoader: picture name \"a\\x0ab\\x1b[2J\" refused\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(echoed({c.line}, c.verbose), c.expected) << c.what;
}

TEST(TerminalEcho, ALineRepeatedEveryFrameIsCopiedAtEveryTenfoldRepeat) {
  // A thousand equal writes leave four copies, at repeats 1, 10, 100 and 1000. The different line
  // after them is new, so it is copied at once and without a number.
  std::vector<Written> lines(
      1000, {"Waypoints Container Doesn't Have Any Waypoints!", engine::Severity::kWarning, ""});
  lines.push_back({"store file p is unreadable", engine::Severity::kError, "prefs"});
  EXPECT_EQ(echoed(lines, false),
            "cityracer: warning: Waypoints Container Doesn't Have Any Waypoints!\n"
            "cityracer: warning: Waypoints Container Doesn't Have Any Waypoints!  (10 times)\n"
            "cityracer: warning: Waypoints Container Doesn't Have Any Waypoints!  (100 times)\n"
            "cityracer: warning: Waypoints Container Doesn't Have Any Waypoints!  (1000 times)\n"
            "cityracer: error: prefs: store file p is unreadable\n");
}

TEST(TerminalEcho, TheLogKeepsTheLineAsGiven) {
  engine::Log log;
  std::ostringstream out;
  log.set_echo(engine::terminal_echo(out, "cityracer", false));
  log.write("oops", engine::Severity::kError, "cross-promotion list");
  EXPECT_EQ(log.count("oops"), 1u);
  ASSERT_EQ(log.recent().size(), 1u);
  EXPECT_EQ(log.recent().front(), "oops");
  EXPECT_EQ(out.str(), "cityracer: error: cross-promotion list: oops\n");
}

// Each kept line keeps its level and source beside it, also once older lines have gone, so a
// line can be found by what wrote it while counts and reads go by the text alone.
TEST(TerminalEcho, TheLogKeepsEachLinesLevelAndSourceBesideIt) {
  engine::Log log;
  log.write("store file p is unreadable", engine::Severity::kError, "prefs");
  // Exactly enough lines to push out the first one, so only the q line is left for "prefs". The
  // two writes that follow push out two of the "0" lines.
  for (std::size_t i = 0; i < engine::Log::kRecentLines; ++i) log.write("0");
  log.write("store file q is unreadable", engine::Severity::kError, "prefs");
  log.write("primary banner loaded", engine::Severity::kDebug, "ads");
  EXPECT_EQ(log.recent_from("prefs"), std::vector<std::string>{"store file q is unreadable"});
  EXPECT_EQ(log.recent_from("ads"), std::vector<std::string>{"primary banner loaded"});
  ASSERT_EQ(log.recent_origins().size(), log.recent().size());
  // The oldest kept line is now a "0", written with no level or source, so this also pins the
  // defaults: debug and an empty source.
  EXPECT_EQ(log.recent_origins().front().severity, engine::Severity::kDebug);
  EXPECT_EQ(log.recent_origins().front().source, "");
  // Second from the end, because the banner line was written after it.
  EXPECT_EQ(log.recent_origins()[log.recent().size() - 2].severity, engine::Severity::kError);
  EXPECT_EQ(log.count("store file q is unreadable"), 1u);
  log.clear();
  EXPECT_TRUE(log.recent_origins().empty());
  EXPECT_TRUE(log.recent_from("prefs").empty());
}

}  // namespace
