// Placing a bundle's scenery: one instance of a prefab of N objects, with its first frame, as a
// race scene does at start. Three shapes of the same size: flat (every object under the root),
// the scenery's own shape (groups of a few levels), and chains as deep as a bundle may make them.
// The time should grow in proportion to the objects, whatever the shape.
#include <benchmark/benchmark.h>

#include "platform/bundles/bundle.h"
#include "platform/bundles/instantiate.h"
#include "platform/engine/world.h"

namespace {

// `depth` levels below the root per chain; a new chain starts at the root when one is full.
bundles::Prefab chains(int objects, int depth) {
  bundles::Prefab p;
  p.name = "Scenery";
  p.nodes.push_back(bundles::Node{.name = "Root"});
  for (int i = 1; i < objects; ++i) {
    bundles::Node n;
    n.name = "Part";
    int level = (i - 1) % depth;
    n.parent = level == 0 ? 0 : i - 1;
    n.position = {1, 0, 0};
    n.shape = bundles::Shape::box;
    p.nodes.push_back(n);
  }
  return p;
}

void BM_Instantiate(benchmark::State& state) {
  const auto prefab = chains(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world;
      state.ResumeTiming();
      bundles::instantiate(world, prefab);
      world.step(1.0 / 60);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Instantiate)
    ->ArgNames({"objects", "depth"})
    ->Args({4096, 1})
    ->Args({16384, 1})
    ->Args({4096, 3})
    ->Args({16384, 3})
    ->Args({4096, 63})
    ->Args({16384, 63})
    ->Args({10000, 9999})
    ->Args({16384, 16383})
    ->Unit(benchmark::kMillisecond);
