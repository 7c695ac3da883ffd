#include "app/window_mode.h"

#include <SDL.h>
#include <cstdint>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "app/replay_mode.h"
#include "app/screen.h"
#include "platform/audio/mixer_backend.h"
#include "platform/console/console.h"
#include "platform/engine/log.h"
#include "platform/render/window.h"
#include "platform/ui/interface.h"
#include "scenes/build_list.h"

namespace app {

namespace {

// Longer frames (a stall, a debugger stop) are played as this long, so the game never jumps.
constexpr double kMaxFrameTime = 0.1;

// The named scene, or the first one of the build list when it has content, else a race.
bool load_start_scene(engine::World& world, const std::string& wanted) {
  const engine::SceneList& list = world.scenes();
  if (!wanted.empty()) {
    const engine::SceneEntry* e = list.by_name(wanted);
    if (!e && !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), ::isdigit))
      e = list.by_index(std::stoi(wanted));
    if (!e) {
      std::cerr << "cityracer: no scene " << wanted << " in the build list\n";
      return false;
    }
    world.change_scene_now(e->index);
    return true;
  }
  if (list.by_index(0)) {
    world.change_scene_now(0);
    if (!world.roots().empty()) return true;
  }
  if (auto* race = list.by_name("Chapter1")) world.change_scene_now(race->index);
  return true;
}

// A frame due this little early is taken now: on a display refreshing at the race's own frame
// rate the loop then runs one frame a refresh instead of none and two by turns.
constexpr double kEarly = 0.002;
// More frames owed than this (a slow machine) and the race slows down rather than catch up.
constexpr int kMaxFramesAtOnce = 4;

// Menus take the real time of each frame. Races run whole frames of the race session's frame
// time (a replay: the recorded ones), as many as the real time that passed covers, drawing
// only the last, so that a race driven at the window plays back as exactly as one driven by a
// script. A replay reports once its frames have run.
int play(engine::World& world, Screen& screen, bool* replay_same = nullptr) {
  auto& session = replay::session(world);
  bool reported = false;
  auto last = std::chrono::steady_clock::now();
  double owed = 0;
  while (!world.quit_requested()) {
    auto now = std::chrono::steady_clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxFrameTime);
    last = now;
    auto frame = [&]() -> std::optional<double> {
      if (session.playing()) return session.next_frame_time();
      if (session.racing()) return replay::RaceSession::kFrameTime;
      return std::nullopt;
    };
    if (!frame()) {
      owed = 0;
      world.step(dt);
      screen.present();
    } else {
      owed += dt;
      int due = 0;
      for (double left = owed; due < kMaxFramesAtOnce && left + kEarly >= *frame(); left -= *frame()) ++due;
      if (due == 0) {
        SDL_Delay(1);
        continue;
      }
      for (int i = 0; i < due && frame(); ++i) {
        const double f = *frame();
        if (session.playing())
          session.step();
        else
          world.step(f);
        owed -= f;
        if (i + 1 < due)
          screen.take_events();
        else
          screen.present();
      }
      owed = std::clamp(owed, -kEarly, replay::RaceSession::kFrameTime);
    }
    if (replay_same && !reported && session.playing() && !session.next_frame_time()) {
      reported = true;
      *replay_same = report_replay(session, std::cout, std::cerr);
    }
  }
  world.app_quit();
  return 0;
}

int run_script(engine::World& world, Screen& screen, const std::string& path) {
  console::Console console(world, std::cout);
  console.after_each_frame([&screen] { screen.present(); });
  std::ifstream file;
  if (path != "-") {
    file.open(path);
    if (!file) {
      std::cerr << "cityracer: cannot open script " << path << "\n";
      return 2;
    }
  }
  int status = path == "-" ? console.run(std::cin, "stdin") : console.run(file, path);
  world.app_quit();
  return status;
}

}  // namespace

std::optional<int> run_window(const Options& opt, const std::filesystem::path& data_dir,
                              replay::Recording* recording) {
  render::WindowOptions wo;
  wo.width = opt.window_width;
  wo.height = opt.window_height;
  wo.fullscreen = opt.fullscreen;
  std::string error;
  auto window = render::Window::open(wo, &error);
  if (!window) {
    engine::log_warning("cannot be opened (" + error + "); running headless", "window");
    SDL_Quit();
    return std::nullopt;
  }
  auto mixer = audio::MixerBackend::open(&error);
  if (mixer)
    audio::install_backend(mixer.get());
  else
    engine::log_info("no sound device: playing silently");

  int status = 0;
  {
    engine::World world;
    world.device().persistent_data_path = data_dir.string();
    world.device().drawn = true;
    scenes::add_build_list(world.scenes());
    ui::attach_interface(world);
    Screen screen(world, *window, data_dir / "screenshots", mixer.get());
    if (recording) {
      // The player watches: keys and clicks do not reach the race, Esc or closing ends it.
      screen.watch_only();
      start_replay(world, std::move(*recording));
      bool same = true;
      play(world, screen, &same);
      status = same ? 0 : 1;
    } else {
      if (!opt.scene.empty() || opt.script.empty())
        if (!load_start_scene(world, opt.scene)) status = 2;
      if (status == 0)
        status = opt.script.empty() ? play(world, screen) : run_script(world, screen, opt.script);
    }
  }
  audio::install_backend(nullptr);
  mixer.reset();
  window.reset();
  render::quit_sdl();
  return status;
}

bool show_message(const std::string& title, const std::string& text) {
  bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
  SDL_Quit();
  return shown;
}

}  // namespace app
