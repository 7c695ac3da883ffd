// A writer process is killed at random moments, many times over. Every write it reported done
// must be in the file afterwards, and the file must never be damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/results.h"
#include "platform/prefs/store.h"
#include "tests/prefs/prefs_test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using prefs_test::moved_aside;
using prefs_test::prefs_lines;
using prefs_test::TempDir;

// The test binary runs itself as the writer, with this set to the store file. Starting a fresh
// program, rather than only forking, keeps the writer free of the test process's state.
constexpr char kWriterFileEnv[] = "CR_PREFS_CRASH_WRITER_FILE";
constexpr int kReportFd = 100;

void report(int n) {
  if (write(kReportFd, &n, sizeof n) != sizeof n) _exit(2);
}

// Reports the value it starts from, then after each write of "coin" the value it committed; every
// fourth value it first keeps a race whose coins are that value.
[[noreturn]] void run_writer(const char* file) {
  auto store = prefs::Store::open(file);
  int n = store->get_int("coin");
  report(n);
  while (true) {
    ++n;
    store->set_int("coin", n);
    if (n % 2 == 0) store->set_string("driver", "racer-" + std::to_string(n));
    if (n % 3 == 0) store->set_float("odometer", static_cast<float>(n) * 0.25f);
    if (n % 7 == 0) store->delete_key("driver");
    if (n % 4 == 0) {
      prefs::RaceResult race;
      race.scene = "London";
      race.place = 1;
      race.seconds = 115;
      race.coins = n;
      store->race_results()->add(race);
    }
    report(n);
  }
}

// Runs before main, so a writer never starts the tests themselves.
[[maybe_unused]] const bool kIsWriter = [] {
  if (const char* file = std::getenv(kWriterFileEnv)) run_writer(file);
  return false;
}();

class Writer {
 public:
  explicit Writer(const fs::path& file) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    read_fd_ = fds[0];
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    env_text.push_back(std::string(kWriterFileEnv) + "=" + file.string());
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    // Should the writer reach main after all, it runs no test rather than this one again.
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=NoTestHasThisName";
    char* argv[] = {exe.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(rc));
  }
  ~Writer() {
    kill_now();
    close(read_fd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The first report: the value the writer found on opening the store, or nullopt on timeout.
  std::optional<int> wait_until_open(std::chrono::milliseconds timeout) {
    pollfd p{read_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) != 1) return std::nullopt;
    std::vector<int> values = read_available();
    if (values.empty()) return std::nullopt;
    pending_.insert(pending_.end(), values.begin() + 1, values.end());
    return values.front();
  }

  void kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // After kill_now: every value reported, in order, up to the end of the pipe.
  std::vector<int> reports() {
    std::vector<int> values = pending_;
    std::vector<int> rest = read_available();
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
  }

 private:
  std::vector<int> read_available() {
    char buffer[4096];
    ssize_t got;
    while ((got = read(read_fd_, buffer, sizeof buffer)) > 0) {
      bytes_.append(buffer, static_cast<std::size_t>(got));
      if (pid_ > 0) break;  // while the writer lives, take what is there without blocking on it
    }
    std::vector<int> values;
    std::size_t whole = bytes_.size() / sizeof(int) * sizeof(int);
    for (std::size_t i = 0; i < whole; i += sizeof(int)) {
      int v;
      std::memcpy(&v, bytes_.data() + i, sizeof v);
      values.push_back(v);
    }
    bytes_.erase(0, whole);
    return values;
  }

  pid_t pid_ = -1;
  int read_fd_ = -1;
  std::string bytes_;
  std::vector<int> pending_;
};

// The file as a plain SQLite connection sees it. Closing without a checkpoint leaves the log as
// the writer left it, so that the store's own open recovers it next.
std::string integrity_check(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    return "cannot open: " + message;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string verdict;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    verdict += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  if (rc != SQLITE_OK) verdict = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return verdict;
}

TEST(StoreCrash, KilledWriterNeverLosesAReportedWriteNorDamagesTheFile) {
  constexpr int kRounds = 100;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> while_writing_us(1000, 30000);
  std::uniform_int_distribution<int> while_opening_us(0, 3000);

  TempDir dir;
  const fs::path file = dir / "prefs.db";
  engine::log().clear();
  int committed = 0;       // the value of "coin" known to be in the file
  std::vector<int> raced;  // the coins of every race a writer reported kept
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer(file);
    // Most writers die mid-stream; every fifth dies while still opening the store.
    if (round % 5 == 4) {
      std::this_thread::sleep_for(std::chrono::microseconds(while_opening_us(random)));
    } else {
      std::optional<int> start = writer.wait_until_open(std::chrono::seconds(20));
      ASSERT_TRUE(start.has_value()) << "the writer never opened the store";
      EXPECT_EQ(*start, committed);
      std::this_thread::sleep_for(std::chrono::microseconds(while_writing_us(random)));
    }
    writer.kill_now();
    std::vector<int> reports = writer.reports();
    const int reported = reports.empty() ? committed : reports.back();
    for (int v : reports)
      if (v > committed && v % 4 == 0) raced.push_back(v);

    if (!fs::exists(file)) {
      ASSERT_EQ(reported, 0) << "the store file vanished";
      continue;
    }
    ASSERT_EQ(integrity_check(file), "ok");
    auto store = prefs::Store::open(file);
    const int coin = store->get_int("coin");
    // Every reported write is there; at most the one in flight at the kill is there too.
    ASSERT_GE(coin, reported);
    ASSERT_LE(coin, reported + 1);
    if (store->has_key("driver")) {
      EXPECT_TRUE(store->get_string("driver").starts_with("racer-"));
    }
    if (store->has_key("odometer")) {
      EXPECT_GT(store->get_float("odometer"), 0.0f);
    }
    // The races too: each one reported is there, once and in order; at most the one in flight
    // at the kill is there besides.
    std::vector<int> kept;
    for (const prefs::RaceResult& r : store->race_results()->all()) kept.push_back(r.coins);
    ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    ASSERT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    ASSERT_TRUE(std::includes(kept.begin(), kept.end(), raced.begin(), raced.end()));
    ASSERT_LE(kept.size(), raced.size() + static_cast<std::size_t>(round + 1));
    ASSERT_TRUE(moved_aside(dir.path()).empty());
    ASSERT_TRUE(prefs_lines().empty()) << prefs_lines()[0];
    committed = coin;
  }
  // The writers did get to write: a test that only ever killed them early would prove nothing.
  EXPECT_GT(committed, kRounds);
}

}  // namespace
