// A full race level headless: the cost of one frame of game logic (physics step excluded) and
// how much faster than real time a whole level runs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine/world.h"
#include "platform/prefs/store.h"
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
    // Hooks of a phase run in the order they were added: these two bracket the simulation's.
    world.add_hook(engine::Phase::physics, [this](engine::World&) { physics_began = Clock::now(); });
    world.change_scene_now(2);
    world.add_hook(engine::Phase::physics, [this](engine::World&) {
      physics_seconds += std::chrono::duration<double>(Clock::now() - physics_began).count();
    });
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

// Two minutes of race, physics included: simulated seconds per wall-clock second.
void BM_RaceLevelWhole(benchmark::State& state) {
  for (auto _ : state) {
    Level level;
    auto t0 = Clock::now();
    for (int i = 0; i < 120 * 60; ++i) level.world.step(1.0 / 60);
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["times_real_time"] = 120.0 / wall;
  }
}
BENCHMARK(BM_RaceLevelWhole)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
