// One frame of the race-spine scene: the game logic of a classic chapter race, headless.
#include <benchmark/benchmark.h>

#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "scenes/build_list.h"

static void BM_RaceSpineFrame(benchmark::State& state) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  {
    engine::World world;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(6);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(world.objects().size());
  }
  prefs::install(nullptr);
}
BENCHMARK(BM_RaceSpineFrame);
