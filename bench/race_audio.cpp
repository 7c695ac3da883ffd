// The window's mixer heard on SDL's disk audio driver.
//
// BM_LondonRaceRecording: a London race, the player's car on the autopilot against three
// computer cars, all at full volume, the nitro fired again and again, the listener at the camera
// on the screen and the overview camera switched in for five seconds; from second 15 the player
// steers into the wall with the nitro lit. Reports the recording's peak and share of samples at
// full scale, the hardest knock and its peak against the second before it, the change in level
// at each camera switch, and the player's engine note at a few speeds (the note it was asked
// for and the strongest frequency near it in the recording). With CITYRACER_AUDIO_PLOT set to a
// file name it draws the recording there as a PNG (waveform, spectrum, the engine's note, the
// camera switches).
//
// BM_MixEightCars: the processor time the audio thread spends mixing eight cars (an engine, a
// squealing tyre sound, a ground sound off the road and a scraping body each, all positioned,
// circling the listener) per 10 ms of sound, with the device asking for sound as fast as it is
// made.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/audio_plot.h"
#include "platform/audio/engine_voices.h"
#include "platform/audio/levels.h"
#include "platform/audio/mixer_backend.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/render/png.h"
#include "platform/render/views.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_written(const std::filesystem::path& file, int rate, int channels, Uint16 format) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  return ec ? 0
            : static_cast<double>(bytes) /
                  (static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
}

double rms(const std::vector<float>& s, double from, double to, int rate, int channels) {
  const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate) * static_cast<std::size_t>(channels);
  const auto b = std::min(
      s.size(), static_cast<std::size_t>(std::max(0.0, to) * rate) * static_cast<std::size_t>(channels));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

double peak(const std::vector<float>& s, double from, double to, int rate, int channels) {
  const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate) * static_cast<std::size_t>(channels);
  const auto b = std::min(
      s.size(), static_cast<std::size_t>(std::max(0.0, to) * rate) * static_cast<std::size_t>(channels));
  double p = 0;
  for (std::size_t i = a; i < b; ++i) p = std::max(p, static_cast<double>(std::fabs(s[i])));
  return p;
}

// The strongest frequency between `low` and `high` Hz in the 4096 samples of the first channel
// round second `at`.
double strongest(const std::vector<float>& s, double at, int rate, int channels, double low, double high) {
  const std::size_t n = 4096;
  const auto centre = static_cast<std::size_t>(std::max(0.0, at) * rate);
  if (centre < n / 2 || (centre + n / 2) * static_cast<std::size_t>(channels) > s.size()) return 0;
  double best = 0, best_hz = 0;
  for (double hz = low; hz <= high; hz += 0.5) {
    const double k = 2 * std::cos(6.283185307179586 * hz / rate);
    double a = 0, b = 0;
    for (std::size_t i = centre - n / 2; i < centre + n / 2; ++i) {
      const double c = s[i * static_cast<std::size_t>(channels)] + k * a - b;
      b = a;
      a = c;
    }
    const double p = a * a + b * b - k * a * b;
    if (p > best) best = p, best_hz = hz;
  }
  return best_hz;
}

audio::Listener screen_listener(const engine::World& world) {
  std::vector<render::View> views = render::collect_views(world, 1280, 720);
  const render::View* v = render::screen_view(views, 1280, 720);
  return v ? audio::Listener{v->eye, v->object->right(), true} : audio::Listener{};
}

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
    struct Frame {
      double heard_at;  // seconds into the recording
      float speed, asked_hz;
    };
    std::vector<Frame> frames;
    std::vector<double> switches;
    std::pair<double, float> hardest{0, 0};  // when the player's car took its hardest knock, and how hard
    {
      auto store = prefs::Store::in_memory();
      prefs::install(store.get());
      prefs::set_int("londonlevel", 3);  // four cars
      engine::World world;
      scenes::add_build_list(world.scenes());
      world.change_scene_now(2);
      auto* car = vehicle::active_player_vehicle(world);
      if (car) vehicle::add_computer_driver(car->object());
      const audio::SoundSource* engine = car ? vehicle::sound_child(car->object())
                                                   ->child("Engine Sound")
                                                   ->get_component<audio::SoundSource>()
                                             : nullptr;
      const audio::SoundSource* knock = car ? vehicle::sound_child(car->object())
                                                  ->child("Impact Sound")
                                                  ->get_component<audio::SoundSource>()
                                            : nullptr;
      // Frames at the pace the device plays, so the recording hears the race as it runs.
      const auto began = Clock::now();
      const int total = static_cast<int>(seconds * 60);
      for (int frame = 0; frame < total; ++frame) {
        // The nitro held for a second of every three.
        for (auto* c : vehicle::driving_controls(world, vehicle::TouchControl::Role::boost))
          c->pressed = frame % 180 < 60;
        const double heard_at = seconds_written(file, rate, channels, format);
        // The overview from the race's second 8 to its second 13.
        if (frame == 8 * 60 || frame == 13 * 60) {
          world.input().queue_key_tap(frame == 8 * 60 ? "2" : "1");
          switches.push_back(heard_at);
        }
        // From second 15 the player takes the wheel and steers into the wall with the nitro lit.
        if (car && frame == 15 * 60) {
          for (auto* d : car->object().get_components<vehicle::ComputerDriver>()) d->set_enabled(false);
          for (auto role : {vehicle::TouchControl::Role::gas, vehicle::TouchControl::Role::right})
            for (auto* c : vehicle::driving_controls(world, role)) c->pressed = true;
        }
        world.step(1.0 / 60);
        if (knock && knock->impulse > hardest.second) hardest = {heard_at, knock->impulse};
        mixer->set_listener(screen_listener(world));
        mixer->update();
        if (car && engine)
          frames.push_back({heard_at, car->speed,
                            audio::engine_firing_frequency(engine->rpm, engine->pitch, engine->design)});
        std::this_thread::sleep_until(began + std::chrono::microseconds(16667LL * (frame + 1)));
      }
      prefs::install(nullptr);
    }
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
    std::vector<float> s = audio::read_recording(file.string(), format);
    std::filesystem::remove(file);
    audio::Levels l = audio::measure_levels(s);
    state.counters["seconds_recorded"] = static_cast<double>(l.samples) / channels / rate;
    state.counters["peak_dbfs"] = l.peak_dbfs();
    state.counters["clipped_percent"] = 100 * l.clipped_share;
    for (std::size_t k = 0; k < switches.size(); ++k) {
      const double t = switches[k];
      const double before = rms(s, t - 1.5, t - 0.05, rate, channels),
                   after = rms(s, t + 0.05, t + 1.5, rate, channels);
      state.counters[k == 0 ? "switch_to_overview_db" : "switch_back_db"] = 20 * std::log10(after / before);
    }
    if (hardest.second > 0) {
      // The knock against the second before it: a transient stands well out of the race.
      const double t = hardest.first;
      state.counters["hardest_knock_ms"] = hardest.second;
      state.counters["knock_peak_dbfs"] =
          20 * std::log10(std::max(peak(s, t, t + 0.15, rate, channels), 1e-6));
      state.counters["before_knock_peak_dbfs"] =
          20 * std::log10(std::max(peak(s, t - 1.0, t - 0.05, rate, channels), 1e-6));
    }
    for (int kmh : {30, 60, 90, 120}) {
      auto at = std::find_if(frames.begin(), frames.end(),
                             [&](const Frame& f) { return f.speed >= static_cast<float>(kmh); });
      if (at == frames.end()) continue;
      const std::string key = std::to_string(kmh) + "kmh_";
      state.counters[key + "asked_hz"] = at->asked_hz;
      state.counters[key + "heard_hz"] =
          strongest(s, at->heard_at + 0.05, rate, channels, 0.7 * at->asked_hz, 1.4 * at->asked_hz);
    }
    if (const char* plot = std::getenv("CITYRACER_AUDIO_PLOT")) {
      std::vector<std::pair<double, double>> track;
      for (const Frame& f : frames) track.emplace_back(f.heard_at, f.asked_hz);
      render::write_png(plot, bench_plot::plot_recording(s, channels, rate, track, switches));
    }
  }
}
BENCHMARK(BM_LondonRaceRecording)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double cpu_seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::atomic<long long> mixed_bytes{0};

void count_mixed(int, void*, int len, void*) {
  mixed_bytes.fetch_add(len, std::memory_order_relaxed);
}

void BM_MixEightCars(benchmark::State& state) {
  for (auto _ : state) {
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the mixer makes it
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
      engine::World world;
      std::vector<audio::SoundSource*> engines;
      for (int car = 0; car < 8; ++car) {
        auto& o = world.create_object("Car " + std::to_string(car));
        auto& engine = world.create_object("Engine Sound", &o).add_component<audio::SoundSource>();
        engine.clip = "engine";
        engine.loop = true;
        engine.design = car % audio::kEngineDesigns;
        engine.spatial = true;
        // The worst case for the body's sounds: every car sliding off the road along a wall.
        auto body_sound = [&](const char* name, const char* clip) -> audio::SoundSource& {
          auto& src = world.create_object(name, &o).add_component<audio::SoundSource>();
          src.clip = clip;
          src.loop = true;
          src.spatial = true;
          return src;
        };
        auto& skid = body_sound("Skid Sound", "skid");
        skid.slip = 6 + static_cast<float>(car);
        skid.skid = 3;
        auto& ground = body_sound("Ground Sound", "gravel");
        ground.rolling = 20;
        ground.surface = 1 + car % 2;
        auto& impact = body_sound("Impact Sound", "impact");
        impact.scrape = 5;
        engine.Play();
        for (auto* src : {&skid, &ground, &impact}) src->Play();
        engines.push_back(&engine);
      }
      mixer->set_listener({engine::Vec3(0), engine::Vec3(1, 0, 0), true});
      Mix_RegisterEffect(MIX_CHANNEL_POST, count_mixed, nullptr, nullptr);
      mixed_bytes = 0;
      const double cpu_from = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID),
                   main_from = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
      const auto until = Clock::now() + std::chrono::seconds(2);
      // The game's side at 60 frames a second: the cars circle at different radii and revs.
      for (int frame = 0; Clock::now() < until; ++frame) {
        world.step(1.0 / 60);
        for (std::size_t k = 0; k < engines.size(); ++k) {
          const float a = 0.02f * static_cast<float>(frame) * (1 + 0.1f * static_cast<float>(k));
          const float r = 8 + 6 * static_cast<float>(k);
          engines[k]->object().parent()->set_position(engine::Vec3(r * std::cos(a), 0, r * std::sin(a)));
          engines[k]->rpm = 2000 + 500 * static_cast<float>(k) + 1500 * std::sin(a);
          engines[k]->load = 0.5f + 0.5f * std::sin(3 * a);
        }
        mixer->update();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
      }
      const double main_cpu = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - main_from;
      const double audio_cpu = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_from - main_cpu;
      Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
      const double sound_seconds = static_cast<double>(mixed_bytes.load()) /
                                   (static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
      state.counters["sound_seconds_mixed"] = sound_seconds;
      state.counters["mix_ms_per_10ms"] = sound_seconds > 0 ? audio_cpu * 1000 / (sound_seconds * 100) : 0;
      state.counters["game_side_ms_per_frame"] = main_cpu * 1000 / std::max(1.0, 2 * 60.0);
    }
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
  }
}
BENCHMARK(BM_MixEightCars)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
