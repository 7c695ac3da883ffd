// A London race heard through the window's mixer on SDL's disk audio driver: the player's car
// on the autopilot against three computer cars, all at full volume, with the nitro fired again
// and again. Reports the recording's peak and the share of its samples at full scale.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/audio/levels.h"
#include "platform/audio/mixer_backend.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_LondonRaceRecording(benchmark::State& state) {
  const double seconds = static_cast<double>(state.range(0));
  const auto file =
      std::filesystem::temp_directory_path() / ("race_audio_" + std::to_string(getpid()) + ".raw");
  for (auto _ : state) {
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    auto mixer = audio::MixerBackend::open(&error);
    if (!mixer) {
      state.SkipWithError(("no disk audio: " + error).c_str());
      return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    audio::install_backend(mixer.get());
    {
      auto store = prefs::Store::in_memory();
      prefs::install(store.get());
      prefs::set_int("londonlevel", 3);  // four cars
      engine::World world;
      scenes::add_build_list(world.scenes());
      world.change_scene_now(2);
      if (auto* car = vehicle::active_player_vehicle(world)) vehicle::add_computer_driver(car->object());
      // Frames at the pace the device plays, so the recording hears the race as it runs.
      const auto began = Clock::now();
      for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        // The nitro held for a second of every three.
        for (auto* c : vehicle::driving_controls(world, vehicle::TouchControl::Role::boost))
          c->pressed = frame % 180 < 60;
        world.step(1.0 / 60);
        mixer->update();
        std::this_thread::sleep_until(began + std::chrono::microseconds(16667LL * (frame + 1)));
      }
      prefs::install(nullptr);
    }
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
    audio::Levels l = audio::measure_levels(audio::read_recording(file.string(), format));
    std::filesystem::remove(file);
    state.counters["seconds_recorded"] = static_cast<double>(l.samples) / channels / rate;
    state.counters["peak_dbfs"] = l.peak_dbfs();
    state.counters["clipped_percent"] = 100 * l.clipped_share;
  }
}
BENCHMARK(BM_LondonRaceRecording)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
