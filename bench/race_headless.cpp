// A headless race on the vehicle package: the player's car on autopilot and computer cars,
// three laps of a test course at a 60 Hz frame rate and the physics' 120 Hz step.
//
// BM_HeadlessRace reports simulated race seconds per CPU second (the building of the world is
// left out) and the peak memory of the process. BM_PhysicsStep reports the CPU cost of one
// fixed physics step (the physics phase: the cars' wheels, tyres and engines and Bullet's step)
// in the middle of a race.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/simulation.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "tests/vehicle/test_course.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLaps = 3;
constexpr double kGiveUp = 900;  // simulated seconds: a race that takes this long is broken

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peak_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Race {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  vehicle_test::TestCourse course;
  std::vector<vehicle::ComputerDriver*> drivers;

  explicit Race(int cars) {
    course = vehicle_test::build_course(*world);
    for (int k = 0; k < cars; ++k) {
      bool player = k == 0;
      auto& car = vehicle_test::grid_car(*world, course, k, !player,
                                         140.0f + 6.0f * static_cast<float>(k % 4), k % 6);
      // The player's car on autopilot, as the console's "autopilot on" does it.
      if (player) vehicle::add_computer_driver(car);
      drivers.push_back(car.get_component<vehicle::ComputerDriver>());
    }
  }

  bool finished() const {
    for (auto* d : drivers)
      if (d->laps < kLaps) return false;
    return true;
  }
};

void BM_HeadlessRace(benchmark::State& state) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  const int cars = static_cast<int>(state.range(0));
  double simulated = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto race = std::make_unique<Race>(cars);
    state.ResumeTiming();
    double start = cpu_seconds();
    double t = 0;
    while (!race->finished() && t < kGiveUp) {
      race->world->step(kFrame);
      t += kFrame;
    }
    cpu += cpu_seconds() - start;
    simulated += t;
    state.PauseTiming();
    if (!race->finished()) state.SkipWithError("the race did not finish");
    race.reset();
    state.ResumeTiming();
  }
  state.counters["race_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["race_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
  state.counters["peak_MiB"] = peak_mib();
  prefs::install(nullptr);
}
BENCHMARK(BM_HeadlessRace)->ArgName("cars")->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PhysicsStep(benchmark::State& state) {
  auto store = prefs::Store::in_memory();
  prefs::install(store.get());
  {
    // The simulation's own hook, timed.
    std::chrono::steady_clock::time_point began;
    double spent = 0;
    auto world = std::make_unique<engine::World>();
    world->watch_hooks([&](engine::Hook hook, bool done) {
      if (hook != engine::Hook::simulation) return;
      if (!done)
        began = std::chrono::steady_clock::now();
      else
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    });
    auto course = vehicle_test::build_course(*world);
    const int cars = static_cast<int>(state.range(0));
    for (int k = 0; k < cars; ++k) {
      auto& car = vehicle_test::grid_car(*world, course, k, k != 0, 150, k % 6);
      if (k == 0) vehicle::add_computer_driver(car);
    }
    // Into the race, the grid spread out.
    for (int i = 0; i < 60 * 20; ++i) world->step(kFrame);
    const double step = physics::attach(*world).step_length();
    for (auto _ : state) {
      world->step(step);  // one fixed step a frame
      state.SetIterationTime(spent);
    }
    state.counters["peak_MiB"] = peak_mib();
  }
  prefs::install(nullptr);
}
BENCHMARK(BM_PhysicsStep)->ArgName("cars")->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
