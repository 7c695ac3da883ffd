// The game's online components against the real local services server, as `./run` starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "game/online/FileLoader.h"
#include "game/online/Get_real_time.h"
#include "game/online/LoadAssetBundle.h"
#include "platform/net/url.h"
#include "platform/prefs/store.h"
#include "scenes/online_pieces.h"
#include "tests/online/online_fixture.h"

// Runs the services server as a child process and checks the game's online components against it
// over local HTTP. SetUp gives both sides the same settings file, spawns the server and takes its
// address from the port file. The tests then run a world until flags, stored preferences or idle
// requests show the outcome; failures are ordered beforehand through the server's fault endpoint.
// TearDown drops the world first, then stops the server.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// With CR_CITYRACER set to /b/game this gives /b/services/cityracer-services. Without the variable
// the path is empty, which SetUp turns into a skip.
fs::path services_binary() {
  const char* game = std::getenv("CR_CITYRACER");
  if (!game) return {};
  return fs::path(game).parent_path() / "services" / "cityracer-services";
}

class Services : public testing_support::OnlineTest {
 protected:
  void SetUp() override {
    fs::path binary = services_binary();
    if (binary.empty() || !fs::exists(binary))
      GTEST_SKIP() << "cityracer-services not built next to the game";
    settings_file = (home.path() / "settings.json").string();
    std::string error;
    auto s = net::load_settings_file(settings_file, true, &error);
    ASSERT_TRUE(s) << error;
    std::string port_file = (home.path() / "port").string();
    // Port 0 lets the system pick a free port, so the number is known once the server has written
    // it to the port file.
    std::vector<std::string> args = {binary.string(),
                                     "--port",
                                     "0",
                                     "--port-file",
                                     port_file,
                                     "--data-dir",
                                     (home.path() / "data").string(),
                                     "--faults"};
    // argv points into the strings of args, as envp does into env, so neither vector may change
    // before posix_spawn returns. Both lists must end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"CITYRACER_SETTINGS=" + settings_file, "HOME=" + home.str()};
    // A sanitizer build's settings (suppressions, stop at the first report) hold for the server too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Waits at most 200 * 25 ms = 5 s. The size is tested too, because the file can exist a moment
    // before the number is in it.
    for (int i = 0; i < 200 && !(fs::exists(port_file) && fs::file_size(port_file) > 0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(fs::exists(port_file)) << "the server did not start";
    base = "http://127.0.0.1:" + net::trim(read(port_file));
    net::Settings mine = testing_support::settings_for(base);
    mine.registration_user = s->registration_user;
    mine.registration_password = s->registration_password;
    mine.package_name = s->package_name;
    net::set_settings(mine);
  }
  void TearDown() override {
    world_.reset();
    // pid is still -1 when SetUp skipped or failed early, and kill(-1) would signal every process
    // this user may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
      // Death by the signal itself fails here: the server has to catch SIGTERM and exit with 0.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  // A failed ASSERT leaves this helper but not the test that called it.
  void fault(const std::string& json) {
    httplib::Client c(base);
    auto res = c.Post("/_faults", json, "application/json");
    ASSERT_TRUE(res && res->status == 200) << json;
  }
  // Returns -1 when the database cannot be opened or queried, so that a failure differs from an
  // empty table.
  long long registrations() {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2((home.path() / "data" / "registrations.db").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM registrations WHERE country = 'PK'", -1, &st,
                             nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return n;
  }

  testing_support::TempDir home;
  std::string settings_file, base;
  pid_t pid = -1;
};

TEST_F(Services, EveryOnlineFeatureWorksAgainstTheLocalServer) {
  // The instance is static and outlives a world, so what an earlier test left is dropped first.
  LoadAssetBundle::instance.reset();
  auto& host = world().create_object("Menu");
  Get_real_time* clock = nullptr;
  scenes::DownloadScreen<LoadAssetBundle> winter;
  world().build([&] {
    clock = &host.add_component<Get_real_time>();
    winter = scenes::build_winter_download(world());
  });
  auto& trigger = host.add_component<engine::Component>();
  FileLoader::start_for(trigger);
  ASSERT_TRUE(until(
      [&] {
        return clock->istimeloaded && prefs::get_int("Envv") == 1 && prefs::has_key("userRegister") &&
               GernalFuntions::PopupPermission;
      },
      20));
  EXPECT_EQ(registrations(), 1);
  EXPECT_EQ(GernalFuntions::ListReadyForPromote.size(), 3u);
  EXPECT_EQ(
      GernalFuntions::ReadyForRedirection->storeLink.rfind(base + "/store/apps/details?id=com.citygames.", 0),
      0u);
  winter.component->ShowEnv();
  frames(1);
  auto* scenery = world().find_object("CombinedEnvironment");
  ASSERT_TRUE(scenery);
  EXPECT_GT(scenery->children().size(), 100u);
}

// Both faults apply once: the bundle download fails and then succeeds on a retry, while the clock
// stays unloaded after its HTTP 500.
TEST_F(Services, InjectedFaultsAreHandledAsThePartsSay) {
  fault(R"({"path": "/api/ip", "status": 500, "times": 1})");
  fault(R"({"path": "/bundles/WinterEnvironment", "truncate": 1000, "times": 1})");
  // Marks the player as registered already.
  prefs::set_int("userRegister", 1);
  LoadAssetBundle::instance.reset();
  auto& host = world().create_object("Menu");
  Get_real_time* clock = nullptr;
  scenes::DownloadScreen<LoadAssetBundle> winter;
  world().build([&] {
    clock = &host.add_component<Get_real_time>();
    winter = scenes::build_winter_download(world());
  });
  ASSERT_TRUE(until([&] { return prefs::get_int("Envv") == 1; }, 20));
  EXPECT_EQ(winter.component->failed_attempts(), 0);  // reset by the success after one failure
  EXPECT_EQ(engine::log().count("ERROR:HTTP 500"), 1u);
  EXPECT_FALSE(clock->istimeloaded);
  fault(R"({"path": "/api/ip", "bad_json": true, "times": 1})");
  // Destroys the first world, so clock and winter.component must not be used from here on.
  reset_world();
  world().device().persistent_data_path = data.str();
  auto& again = world().create_object("Menu").add_component<Get_real_time>();
  // A failed reply sets no flag to wait for, so the test waits until no request is active, then
  // runs one more frame before looking.
  ASSERT_TRUE(until([&] { return net::http(world()).active() == 0; }));
  frames(1);
  EXPECT_FALSE(again.istimeloaded);
}

}  // namespace
