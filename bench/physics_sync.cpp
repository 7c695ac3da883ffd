// The part of a physics phase that does not step: comparing every physics component with what
// Bullet holds, pushing moved objects in and writing bodies back. It grows with the number of
// static colliders in a scene (kerbs, walls, buildings), so it is measured on its own.
#include <benchmark/benchmark.h>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"

namespace {

void BM_PhysicsPhaseWithoutSteps(benchmark::State& state) {
  engine::World world;
  auto& sim = physics::attach(world);
  const int statics = static_cast<int>(state.range(0));
  for (int i = 0; i < statics; ++i) {
    // Walls grouped under parents, as scene builders lay out a street.
    auto& block = world.create_object("Block");
    block.set_position({(i % 40) * 12.0f, 0, (i / 40) * 12.0f});
    auto& wall = world.create_object("Wall", &block);
    wall.set_local_position({0, 1.5f, 0});
    wall.add_component<physics::BoxCollider>().size = {10, 3, 0.5f};
  }
  for (int i = 0; i < 8; ++i) {
    auto& car = world.create_object("Car");
    car.set_position({i * 6.0f, 5, -20});
    car.add_component<physics::RigidBody>();
    world.create_object("Body", &car).add_component<physics::BoxCollider>();
  }
  sim.advance(sim.step_length());
  for (auto _ : state) sim.advance(0);
}

}  // namespace

BENCHMARK(BM_PhysicsPhaseWithoutSteps)
    ->ArgName("static_colliders")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
