// Writes that fail while the game runs (a full disk) are logged and never lose the value for
// the rest of the session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "platform/prefs/results.h"
#include "platform/prefs/store.h"
#include "tests/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using prefs::Store;
using prefs_test::prefs_lines;
using prefs_test::TempDir;

// While alive, no file of this process may grow past its current largest size in `dir`: the
// store's next commit, which appends to its write-ahead log, fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(const fs::path& dir) {
    std::uintmax_t largest = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      largest = std::max(largest, entry.file_size());
    }
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(largest);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t old_handler_ = SIG_DFL;
};

TEST(StoreWriteFailure, FailedWritesAreLoggedKeptInMemoryAndSavedByTheNextSuccessfulWrite) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = Store::open(file);
  store->set_int("keep", 1);
  store->set_string("name", "ada");
  engine::log().clear();

  {
    FileSizeLimit full(dir.path());
    store->set_int("coin", 5);
    store->delete_key("keep");
  }
  EXPECT_EQ(store->get_int("coin"), 5);
  EXPECT_FALSE(store->has_key("keep"));
  std::vector<std::string> lines = prefs_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("could not save \"coin\" in store file " + file.string() + " ("))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with("could not delete \"keep\" in store file " + file.string() + " ("))
      << lines[1];

  // Room again: the store still works, and repeating the lost write is not skipped as unchanged.
  store->set_int("coin", 5);
  store->set_string("name", "grace");
  EXPECT_EQ(prefs_lines().size(), 2u);

  store.reset();
  store = Store::open(file);
  EXPECT_EQ(store->get_int("coin"), 5);
  EXPECT_EQ(store->get_string("name"), "grace");
  // The failed delete never reached the file.
  EXPECT_EQ(store->get_int("keep"), 1);
  EXPECT_EQ(prefs_lines().size(), 2u);
}

TEST(StoreWriteFailure, RewritingAnUnchangedValueDoesNotTouchTheFile) {
  TempDir dir;
  auto store = Store::open(dir / "prefs.db");
  store->set_int("coin", 5);
  store->set_float("zero", 0.0f);
  store->delete_key("absent");
  engine::log().clear();

  FileSizeLimit full(dir.path());
  store->set_int("coin", 5);
  store->delete_key("absent");
  EXPECT_TRUE(prefs_lines().empty()) << prefs_lines()[0];
  // A float of other bits, or the same number as another kind, is a change.
  store->set_float("zero", -0.0f);
  store->set_float("coin", 5.0f);
  EXPECT_EQ(prefs_lines().size(), 2u);
}

TEST(StoreWriteFailure, ARaceTheFileRefusesIsLoggedAndKeptForTheSession) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto store = Store::open(file);
  prefs::Results* results = store->race_results();
  ASSERT_NE(results, nullptr);
  prefs::RaceResult london;
  london.scene = "London";
  london.place = 1;
  london.seconds = 115;
  const std::int64_t first = results->add(london);
  engine::log().clear();

  prefs::RaceResult shanghai = london;
  shanghai.scene = "Shanghai";
  std::int64_t second = 0;
  {
    FileSizeLimit full(dir.path());
    second = results->add(shanghai);
    results->set_coins(first, 500);
  }
  EXPECT_LT(second, 0);
  ASSERT_EQ(results->all().size(), 2u);
  EXPECT_EQ(results->all()[0].coins, 500);
  std::vector<std::string> lines = prefs_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(
      lines[0].starts_with("could not save the race on \"Shanghai\" in store file " + file.string() + " ("))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with("could not save the coins of race " + std::to_string(first) +
                                   " in store file " + file.string() + " ("))
      << lines[1];

  // Room again: the same coins are written, though memory already holds them.
  results->set_coins(first, 500);
  results->set_coins(second, 500);
  store.reset();
  store = Store::open(file);
  ASSERT_EQ(store->race_results()->all().size(), 1u);
  EXPECT_EQ(store->race_results()->all()[0].coins, 500);
  EXPECT_EQ(prefs_lines().size(), 2u);
}

}  // namespace
