// The cityracer program as a player starts it: what reaches the terminal, and the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/net/local_server.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using namespace std::chrono_literals;

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* program = std::getenv("CR_CITYRACER");
    if (!program) GTEST_SKIP() << "CR_CITYRACER does not name the program";
    program_ = program;
    std::ofstream(script_) << "setpref int coin 5\nframes 1\n";
  }
  // A headless run of a one-frame script on `data`.
  ChildProcess start(const fs::path& data, const std::string& name, const std::string& script = "",
                     const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {program_,      "--headless", "--data-dir",
                                     data.string(), "--script",   script.empty() ? script_.string() : script};
    args.insert(args.end(), more.begin(), more.end());
    return ChildProcess(args, home_.path(), name, {"HOME=" + home_.str(), "XDG_CONFIG_HOME=" + home_.str()});
  }

  std::string program_;
  testing_support::TempDir home_;
  fs::path script_ = home_.path() / "one_frame.crs";
};

// Headless, nothing but failures reach standard error: a damaged save moved aside is one line
// that names the file and what became of it.
TEST_F(Program, ADamagedSaveIsReportedOnStandardErrorHeadless) {
  fs::path data = home_.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.db") << "not a database, a page of text that is long enough to look like one";
  ChildProcess run = start(data, "damaged");
  ASSERT_EQ(run.wait(60s), 0) << run.err();
  std::string err = run.err();
  std::string expected = "cityracer: error: prefs: store file " + (data / "prefs.db").string() +
                         " is unreadable or corrupt (file is not a database); moved aside to " +
                         (data / "prefs.db.corrupt-").string();
  EXPECT_EQ(err.rfind(expected, 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(run.out().find("cityracer: error"), std::string::npos) << "only the terminal's copy has a prefix";
}

// The game's own diagnostic lines (the data folder at start-up, the per-frame counters) stay in
// the log; --verbose copies them to the terminal as well.
TEST_F(Program, DiagnosticLinesReachTheTerminalOnlyWhenVerbose) {
  fs::path data = home_.path() / "data", script = home_.path() / "start.crs";
  std::ofstream(script) << "scene 0\nframes 3\nexpect count log \"" << data.string() << "\" >= 1\n";
  ChildProcess quiet = start(data, "quiet", script.string());
  ASSERT_EQ(quiet.wait(60s), 0) << quiet.out() << quiet.err();
  // Only the diagnostic line is checked: a slower build may already see a failure line (the
  // cross-promotion list without a server) within these frames, and failures do go to stderr.
  EXPECT_EQ(quiet.err().find(data.string() + "\n"), std::string::npos) << quiet.err();
  ChildProcess verbose = start(data, "verbose", script.string(), {"--verbose"});
  ASSERT_EQ(verbose.wait(60s), 0) << verbose.out() << verbose.err();
  EXPECT_NE(verbose.err().find(data.string() + "\n"), std::string::npos) << verbose.err();
}

// Run with the most common mask, a folder the game makes (with the folders above it) is the
// player's alone and so is every file it puts there; a folder given that exists keeps its mode,
// and so do the files already in it.
TEST_F(Program, WhatTheGameCreatesIsPrivateAndAnExistingFolderKeepsItsMode) {
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  const auto shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
  fs::path made = home_.path() / "made" / "data", given = home_.path() / "given";
  fs::create_directories(given);
  fs::permissions(given, shared);
  std::ofstream(given / "notes.txt") << "the player's own";
  fs::permissions(given / "notes.txt", rw | fs::perms::group_read | fs::perms::others_read);
  mode_t mask = umask(022);
  ChildProcess first = start(made, "made"), second = start(given, "given");
  umask(mask);
  ASSERT_EQ(first.wait(60s), 0) << first.err();
  ASSERT_EQ(second.wait(60s), 0) << second.err();

  EXPECT_EQ(mode(made), fs::perms::owner_all);
  EXPECT_EQ(mode(made.parent_path()), fs::perms::owner_all);
  EXPECT_EQ(mode(given), shared);
  EXPECT_EQ(mode(given / "notes.txt"), rw | fs::perms::group_read | fs::perms::others_read);
  for (const fs::path& dir : {made, given}) {
    EXPECT_TRUE(fs::exists(dir / "prefs.db")) << dir;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename() == "notes.txt") continue;
      EXPECT_EQ(mode(e.path()), rw) << e.path();
    }
  }
}

// A second copy on the same folder would keep its own values and lose what the player does,
// or with --fresh empty the first one's save: it stops before touching anything, saying which
// process has the folder. A copy that was killed leaves nothing that keeps the next one out.
TEST_F(Program, ASecondCopyOnTheSameFolderSaysWhichProcessHasItAndStops) {
  fs::path data = home_.path() / "data", lock = data / "cityracer.lock";
  // The first copy waits for its script, holding the folder, until the test writes one.
  fs::path fifo = home_.path() / "later.crs";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ChildProcess first = start(data, "first", fifo.string());
  const std::string pid = std::to_string(first.pid());
  ASSERT_TRUE(testing_support::eventually([&] { return ChildProcess::read(lock) == pid + "\n"; }, 30s))
      << first.err();
  ASSERT_TRUE(fs::exists(data / "prefs.db"));

  ChildProcess second = start(data, "second", "", {"--fresh"});
  EXPECT_EQ(second.wait(60s), 3);
  EXPECT_NE(
      second.err().find("already running with the data folder " + data.string() + " (process " + pid + ")"),
      std::string::npos)
      << second.err();
  EXPECT_TRUE(fs::exists(data / "prefs.db")) << "the second copy emptied the first one's save";
  EXPECT_EQ(ChildProcess::read(lock), pid + "\n");

  first.signal(SIGKILL);
  ASSERT_TRUE(first.wait(10s));
  ChildProcess third = start(data, "third");
  EXPECT_EQ(third.wait(60s), 0) << third.err();
  EXPECT_EQ(ChildProcess::read(lock), std::to_string(third.pid()) + "\n");
}

}  // namespace
