// The cityracer program as a player starts it: what reaches the terminal.
#include <gtest/gtest.h>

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
    std::ofstream(script_) << "frames 1\n";
  }
  // A headless run of a one-frame script on `data`.
  ChildProcess start(const fs::path& data, const std::string& name, const std::string& script = "") {
    return ChildProcess({program_, "--headless", "--data-dir", data.string(), "--script",
                         script.empty() ? script_.string() : script},
                        home_.path(), name, {"HOME=" + home_.str(), "XDG_CONFIG_HOME=" + home_.str()});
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

}  // namespace
