// A full race level headless: the cost of one frame of game logic (physics step excluded) and
// how much faster than real time whole levels run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/UIManager.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// London level 4: the player against three computer cars, ranker, triggers and gauges.
struct Level {
  std::unique_ptr<prefs::Store> store = prefs::Store::in_memory();
  engine::World world;
  double physics_seconds = 0;
  Clock::time_point physics_began;

  Level() {
    prefs::install(store.get());
    prefs::set_int("londonlevel", 3);
    scenes::add_build_list(world.scenes());
    // The physics phase: the simulation's step and the cars put back after it.
    world.watch_hooks([this](engine::Hook hook, bool done) {
      if (hook != engine::Hook::simulation && hook != engine::Hook::recovery) return;
      if (!done)
        physics_began = Clock::now();
      else
        physics_seconds += std::chrono::duration<double>(Clock::now() - physics_began).count();
    });
    world.change_scene_now(2);
    for (int i = 0; i < 60; ++i) world.step(1.0 / 60);
  }
  ~Level() { prefs::install(nullptr); }
};

void BM_RaceLevelFrameLogic(benchmark::State& state) {
  Level level;
  double total = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    level.physics_seconds = 0;
    auto t0 = Clock::now();
    level.world.step(1.0 / 60);
    total += std::chrono::duration<double>(Clock::now() - t0).count() - level.physics_seconds;
    ++frames;
  }
  state.counters["logic_us_per_frame"] = total / static_cast<double>(frames) * 1e6;
  state.counters["objects"] = static_cast<double>(level.world.objects().size());
}
BENCHMARK(BM_RaceLevelFrameLogic)->Iterations(3000);

// Whole levels, physics included, the player's car on the autopilot from the grid to the
// result panel: simulated seconds per wall-clock second, for one level and for every course.
struct Course {
  int scene;
  const char* key;
  int level;
  int mod;
};

bool result_shown() {
  UIManager* ui = UIManager::instance.get();
  auto shown = [](const engine::Ref<engine::SceneObject>& p) { return p && p->active_self(); };
  return ui && (shown(ui->comp_pannel) || shown(ui->fail_pannel));
}

// Simulated seconds until the result, and the wall-clock seconds they took.
std::pair<double, double> race_to_result(const Course& c) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  prefs::set_int(c.key, c.level);
  Mod_selection::mod = c.mod;
  double simulated = 0, wall = 0;
  {
    engine::World world;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(c.scene);
    world.step(1.0 / 60);
    if (auto* car = vehicle::active_player_vehicle(world)) vehicle::add_computer_driver(car->object());
    auto t0 = Clock::now();
    while (!result_shown() && simulated < 900) {
      world.step(1.0 / 60);
      simulated += 1.0 / 60;
    }
    wall = std::chrono::duration<double>(Clock::now() - t0).count();
  }
  Mod_selection::mod = 0;
  prefs::install(nullptr);
  return {simulated, wall};
}

void BM_RaceLevelWhole(benchmark::State& state) {
  for (auto _ : state) {
    auto [simulated, wall] = race_to_result({2, "londonlevel", 3, 0});
    state.counters["race_s"] = simulated;
    state.counters["times_real_time"] = simulated / wall;
  }
}
BENCHMARK(BM_RaceLevelWhole)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EveryLevelWhole(benchmark::State& state) {
  std::vector<Course> courses;
  for (auto [scene, key, mod] : {std::tuple{2, "londonlevel", 0},
                                 {3, "shangailevel", 0},
                                 {4, "Capetownlevel", 0},
                                 {6, "c1", 0},
                                 {7, "c2", 1}})
    for (int level = 0; level < 5; ++level) courses.push_back({scene, key, level, mod});
  courses.push_back({8, "londonlevel", 0, 0});
  courses.push_back({9, "londonlevel", 0, 0});
  for (auto _ : state) {
    double simulated = 0, wall = 0, slowest = INFINITY;
    for (const Course& c : courses) {
      auto [s, w] = race_to_result(c);
      simulated += s;
      wall += w;
      slowest = std::min(slowest, s / w);
    }
    state.counters["courses"] = static_cast<double>(courses.size());
    state.counters["race_s"] = simulated;
    state.counters["times_real_time"] = simulated / wall;
    state.counters["slowest_times_real_time"] = slowest;
  }
}
BENCHMARK(BM_EveryLevelWhole)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
