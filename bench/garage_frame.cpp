// The garage controller's per-frame work (panel fade, power text, ownership display with its
// store reads, the first-run check, the balance and the back/exit picture), on the Garage scene
// as built, with the store in memory as the game reads it.
#include <benchmark/benchmark.h>

#include "game/garage/CanvasManager.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "scenes/build_list.h"

static void BM_GarageControllerFrame(benchmark::State& state) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  {
    engine::World world;
    world.device().network_reachable = false;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(1);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
    CanvasManager* cm = CanvasManager::instance.get();
    // A car not owned, so the price text is formatted every frame as well.
    cm->CarIndex = 3;
    for (auto _ : state) cm->on_frame();
    state.counters["store_keys_read"] = 4;
  }
  prefs::install(nullptr);
}
BENCHMARK(BM_GarageControllerFrame);

// A whole frame of the garage scene, for scale: every component, the tweens and the turntable.
static void BM_GarageSceneFrame(benchmark::State& state) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  {
    engine::World world;
    world.device().network_reachable = false;
    scenes::add_build_list(world.scenes());
    world.change_scene_now(1);
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(world.objects().size());
  }
  prefs::install(nullptr);
}
BENCHMARK(BM_GarageSceneFrame);
