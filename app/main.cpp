// The cityracer program: the game in a window, or headless at a fixed frame time driven by a
// console script.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/options.h"
#include "app/replay_mode.h"
#include "app/single_copy.h"
#include "app/window_mode.h"
#include "game/replay/build_version.h"
#include "platform/console/console.h"
#include "platform/engine/log.h"
#include "platform/engine/log_echo.h"
#include "platform/engine/world.h"
#include "platform/input/driving.h"
#include "platform/prefs/results.h"
#include "platform/prefs/store.h"
#include "platform/render/window.h"
#include "scenes/build_list.h"

namespace fs = std::filesystem;

namespace {

// Removes the store files only, never the folder: the folder may be the player's own.
void remove_store_files(const fs::path& dir) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir / (std::string("prefs.db") + suffix), ec);
}

int run_headless(const app::Options& opt, const fs::path& data_dir) {
  engine::World world;
  world.device().persistent_data_path = data_dir.string();
  scenes::add_build_list(world.scenes());
  // The keys a script sends reach the game as a player's would in the window.
  input::attach_driving(world);
  console::Console console(world, std::cout);
  if (opt.script.empty()) {
    std::istringstream demo(app::kDemoScript);
    return console.run(demo, "demo");
  }
  if (opt.script == "-") return console.run(std::cin, "stdin");
  std::ifstream file(opt.script);
  if (!file) {
    std::cerr << "cityracer: cannot open script " << opt.script << "\n";
    return 2;
  }
  return console.run(file, opt.script);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto opt = app::parse_options(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!opt) {
    std::cerr << "cityracer: " << error << "\n" << app::usage();
    return 2;
  }
  if (opt->help) {
    std::cout << app::usage();
    return 0;
  }
  if (opt->version) {
    std::cout << "cityracer " << replay::build_version() << "\n";
    return 0;
  }
  // A replay that cannot be played is refused before anything else happens.
  std::optional<replay::Recording> recording;
  if (!opt->replay.empty()) {
    recording = app::load_replay(opt->replay, std::cerr);
    if (!recording) return 2;
  }
  // Failures reach the terminal in every mode, from the store's opening on; the game's own
  // diagnostic lines only when asked for.
  engine::log().set_echo(engine::terminal_echo(std::cerr, "cityracer", opt->verbose));
  // What the game keeps is the player's own: folders and files it creates are private to them.
  // A folder that exists already (a --data-dir given) keeps the mode it has.
  umask(077);
  fs::path data_dir = opt->data_dir.empty() ? fs::path(app::default_data_dir()) : fs::path(opt->data_dir);
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  // Taken before anything in the folder is touched, --fresh included.
  app::FolderLock::Attempt lock = app::FolderLock::take(data_dir);
  if (!lock.lock && lock.error.empty()) {
    std::string message = app::already_running_message(fs::absolute(data_dir, ec), lock.holder);
    std::cerr << "cityracer: " << message << "\n";
    // A player who started it from a menu sees no terminal; a script's run has no one to click.
    if (!opt->headless && opt->script.empty() && render::display_available())
      app::show_message("cityracer is already running", message);
    return 3;
  }
  if (!lock.lock)
    engine::log_warning(lock.error + "; a second copy of the game would not be stopped", "data folder");
  if (recording) {
    // The race reads the saved state it was recorded with; the player's own stays untouched.
    auto store = app::replay_store(*recording);
    prefs::install(store.get());
    std::optional<int> status;
    if (!opt->headless && render::display_available()) status = app::run_window(*opt, data_dir, &*recording);
    if (!status) status = app::run_replay_headless(std::move(*recording), data_dir);
    prefs::install(nullptr);
    engine::log().set_echo(nullptr);
    return *status;
  }
  if (opt->fresh) remove_store_files(data_dir);
  auto store = prefs::Store::open(data_dir / "prefs.db");
  prefs::install(store.get());
  // A store without a file keeps the session's race results in memory, as it keeps the values.
  prefs::install_results(store->race_results());

  std::optional<int> status;
  if (opt->bench_frames > 0) {
    status = app::run_bench(*opt);
  } else if (!opt->headless) {
    if (render::display_available())
      status = app::run_window(*opt, data_dir);
    else
      engine::log_info("no display; running headless");
  }
  if (!status) status = run_headless(*opt, data_dir);
  prefs::install_results(nullptr);
  prefs::install(nullptr);
  engine::log().set_echo(nullptr);
  return *status;
}
