// One fixed physics step with N car-sized bodies resting on a track-sized triangle mesh. The
// bodies are kept awake, as driven cars are, so every step simulates all of them.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"

namespace {

// A 400 m square of gently rolling ground in 5 m quads: 12,800 triangles.
void track(engine::World& world) {
  const int n = 80;
  const float cell = 5, half = n * cell / 2;
  std::vector<engine::Vec3> v;
  std::vector<std::uint32_t> idx;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      v.push_back({x * cell - half, 0.3f * std::sin(x * 0.4f) * std::cos(z * 0.3f), z * cell - half});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  world.create_object("Track").add_component<physics::MeshCollider>().set_mesh(std::move(v), std::move(idx));
}

void BM_PhysicsStep(benchmark::State& state) {
  engine::World world;
  auto& sim = physics::attach(world);
  track(world);
  const int bodies = static_cast<int>(state.range(0));
  for (int i = 0; i < bodies; ++i) {
    auto& car = world.create_object("Car");
    car.set_position({(i % 8) * 8.0f - 28, 1.5f, (i / 8) * 10.0f - 20});
    auto& rb = car.add_component<physics::RigidBody>();
    rb.mass = 1200;
    auto& body = world.create_object("Body", &car);
    body.add_component<physics::BoxCollider>().size = {1.8f, 1.2f, 4.2f};
    sim.bullet_body(rb)->forceActivationState(DISABLE_DEACTIVATION);
  }
  const double step = sim.step_length();
  for (int i = 0; i < 240; ++i) sim.advance(step);  // settle onto the ground
  for (auto _ : state) sim.advance(step);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->ArgName("bodies")->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kNanosecond);
