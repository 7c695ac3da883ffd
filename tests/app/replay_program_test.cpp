// `cityracer --replay FILE` as a player runs it: a race recorded by one run plays back headless
// in another with the same result and standings, leaves the saved progress alone, and a file
// it cannot play is refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"
#include "tests/net/local_server.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using namespace std::chrono_literals;

// Each test starts the real program as child processes that share one temporary home and data
// folder. record() plays a scripted race and hands back the path of the replay it left; the tests
// then feed that file, or altered copies of it, back through run() and judge the exit code and
// both output streams. record() gives an empty path when it finds no replay, so the tests assert
// on that before going on. Without the program's path in the environment they are skipped.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* program = std::getenv("CR_CITYRACER");
    if (!program) GTEST_SKIP() << "CR_CITYRACER does not name the program";
    program_ = program;
  }
  ChildProcess run(const std::string& name, std::vector<std::string> args) {
    // args is a copy, so putting the program in front leaves the caller's list alone. Both home
    // variables point into the temporary folder, which keeps the run away from the real user's
    // settings.
    args.insert(args.begin(), program_);
    return ChildProcess(args, home_.path(), name, {"HOME=" + home_.str(), "XDG_CONFIG_HOME=" + home_.str()});
  }
  // A recorded race: the computer drives the player's car through the first London level.
  fs::path record() {
    fs::path script = home_.path() / "race.crs";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // script before the child opens it.
    std::ofstream(script) << "setpref int coin 5\nsetpref int londonlevel 0\nscene London\nautopilot on\n"
                             "wait 120\nexpect UIManager.comp_pannel.active == true\n";
    ChildProcess race =
        run("record", {"--headless", "--data-dir", data_.string(), "--script", script.string()});
    EXPECT_EQ(race.wait(120s), 0) << race.err();
    // Directory order is unspecified, so taking the first entry is only right while the folder
    // holds a single replay: call record() once per test.
    for (const auto& e : fs::directory_iterator(data_ / "replays")) return e.path();
    return {};
  }

  std::string program_;
  testing_support::TempDir home_;
  // Built from home_, so it must stay declared after it.
  fs::path data_ = home_.path() / "data";
};

TEST_F(ReplayProgram, PlaysARecordedRaceBackHeadlessWithItsResultAndStandings) {
  const fs::path file = record();
  ASSERT_FALSE(file.empty());
  // Read after the recording run, whose script sets preferences itself, so a later difference can
  // only come from the replay.
  const std::string store_before = read(data_ / "prefs.db");
  ChildProcess replay =
      run("replay", {"--headless", "--data-dir", data_.string(), "--replay", file.string()});
  ASSERT_EQ(replay.wait(120s), 0) << replay.err();
  const std::string out = replay.out();
  EXPECT_NE(out.find("replay: London level 1, recorded by cityracer "), std::string::npos) << out;
  // The text stops at the decimal point: the whole part of the time is pinned, the fraction is
  // not.
  EXPECT_NE(out.find("result: complete after 115."), std::string::npos) << out;
  EXPECT_NE(out.find("standings:\n  1 "), std::string::npos) << out;
  EXPECT_NE(out.find("  3 "), std::string::npos) << out;
  EXPECT_NE(out.find("drove as recorded"), std::string::npos) << out;
  // It reads the race's saved state from the file: the player's store is as it was, and the
  // replay recorded nothing of its own.
  EXPECT_EQ(read(data_ / "prefs.db"), store_before);
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(data_ / "replays")) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ReplayProgram, AFileItCannotPlayIsRefusedWithTheReason) {
  const fs::path file = record();
  ASSERT_FALSE(file.empty());
  ChildProcess version = run("version", {"--version"});
  ASSERT_EQ(version.wait(30s), 0);
  std::string ours = version.out();
  ASSERT_EQ(ours.rfind("cityracer ", 0), 0u) << ours;
  // "cityracer " takes 10 characters and the final newline one more. For "cityracer 1.2\n", 14
  // characters long, this is substr(10, 3), which gives "1.2".
  ours = ours.substr(10, ours.size() - 11);

  const std::string good = read(file);
  // Decodes the good bytes afresh on each call, so one case's change cannot carry into the next.
  // Encoding again means the refusal comes from the changed field, not from damage.
  auto rewritten = [&](auto change) {
    auto r = replay::decode(good, nullptr);
    change(*r);
    return replay::encode(*r);
  };
  const struct {
    const char* name;
    std::string bytes;
    // A part of the expected message. Levels count from 0 in the recording and from 1 in the text,
    // so level 7 is reported as level 8.
    std::string reason;
  } cases[] = {
      {"another version", rewritten([](replay::Recording& r) { r.version = "0.9.0-0123abcd"; }),
       "it was recorded by cityracer 0.9.0-0123abcd; this is cityracer " + ours},
      {"cut short", good.substr(0, good.size() / 2), "it is damaged or cut short"},
      {"not a replay", "level 1, London, complete", "it is not a cityracer replay"},
      {"no such level", rewritten([](replay::Recording& r) { r.level = 7; }),
       "this build has no level 8 in a race scene named \"London\""},
      {"not a race", rewritten([](replay::Recording& r) { r.scene = "Garage"; }),
       "no level 1 in a race scene"},
      {"another course", rewritten([](replay::Recording& r) { r.course_hash ^= 1; }),
       "its course of London level 1 is not this build's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bad = home_.path() / (std::string(c.name) + ".crreplay");
    std::ofstream(bad, std::ios::binary) << c.bytes;
    ChildProcess replay = run(c.name, {"--headless", "--data-dir", data_.string(), "--replay", bad.string()});
    EXPECT_EQ(replay.wait(60s), 2);
    const std::string err = replay.err();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("cityracer: cannot replay " + bad.string() + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    // Exactly one newline: the whole refusal is a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(replay.out(), "");
  }
  ChildProcess missing =
      run("missing", {"--headless", "--replay", (home_.path() / "none.crreplay").string()});
  EXPECT_EQ(missing.wait(60s), 2);
  EXPECT_NE(missing.err().find("No such file or directory"), std::string::npos) << missing.err();
}

}  // namespace
