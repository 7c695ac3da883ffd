/*
 * Times the same race at each render quality and prints frame times, draw counts, CPU use and load
 * time for each. A visible window is tried first and an offscreen context is the fallback. For
 * each quality level a fresh world is built, the scene is loaded, warm-up frames run untimed, and
 * then the measured frames are stepped, drawn and waited for. An in-memory preference store is
 * installed for the whole run, and the earlier store and quality are put back at the end.
 */
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "app/window_mode.h"
#include "platform/anim/particles.h"
#include "platform/input/driving.h"
#include "platform/prefs/store.h"
#include "platform/render/frame_target.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/quality.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/interface.h"
#include "platform/vehicle/car_effects.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"

namespace app {

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUp = 30;  // frames before timing: first uploads, the race's start-up
constexpr const char* kScene = "Chapter1";
constexpr int kNitroEvery = 60;  // frames between the driving bench's taps on the nitro

// CPU time in milliseconds: the calling thread's, or the whole process's with every thread of
// the software renderer. On a shared machine these move far less than the wall clock.
double cpu_ms(clockid_t clock) {
  // Seconds and nanoseconds are joined into one number: 2 s and 500,000,000 ns give 2000 + 500 =
  // 2500 ms. Only differences between two readings of the same clock are used.
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Nearest-rank percentile, with `p` from 0 to 1. The vector is taken by value so that sorting
// leaves the caller's samples in frame order.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Adding 0.5 before the cast rounds to the nearest index. With 10 samples and p = 0.9, 0.9 * 9 +
  // 0.5 = 8.6 becomes index 8, the ninth smallest.
  auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(k, v.size() - 1)];
}

}  // namespace

int run_bench(const Options& opt) {
  // The player's saved progress stays as it is: the races run against an empty store.
  auto store = prefs::Store::in_memory();
  // Kept so that both ways out below can put it back; `store` dies when this function returns and
  // must not still be installed then.
  prefs::Store* previous = &prefs::current();
  prefs::install(store.get());

  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::OffscreenContext> offscreen;
  std::string error;
  if (render::display_available()) {
    render::WindowOptions wo;
    wo.width = kWidth;
    wo.height = kHeight;
    // With vsync on, the swap would wait for the display and the times would show its refresh rate
    // instead of the cost of a frame.
    wo.vsync = false;
    wo.title = "cityracer bench";
    window = render::Window::open(wo, &error);
  }
  // Reached without a display and also when the window failed to open, so a bench can still run on
  // a machine that has a display but no usable window.
  if (!window) offscreen = render::OffscreenContext::create(&error);
  if (!window && !offscreen) {
    std::cerr << "cityracer: the bench needs an OpenGL context (" << error << ")\n";
    prefs::install(previous);
    return 2;
  }

  int status = 0;
  {
    // The renderer and the frame target live in this inner block so that they are destroyed while
    // the GL context still exists; the context goes only after the block.
    render::Renderer renderer;
    render::FrameTarget offscreen_target;
    int w = kWidth, h = kHeight;
    if (window) {
      // The drawable size is in pixels and can differ from the size asked for, as on a
      // high-density display, so the printed and drawn size comes from the window itself.
      engine::Vec2 d = window->drawable_size();
      w = static_cast<int>(d.x);
      h = static_cast<int>(d.y);
    }
    const std::string scene = opt.scene.empty() ? kScene : opt.scene;
    std::printf("bench: %s, %d frames at %dx%d per quality level, %s, %s%s%s\n", scene.c_str(),
                opt.bench_frames, w, h, render::gl_renderer_name().c_str(), window ? "window" : "offscreen",
                opt.bench_drive ? ", the player driving" : "", opt.bench_no_effects ? ", no effects" : "");
    const int saved_quality = render::quality();
    for (int q = 0; q < render::kQualityLevels && status == 0; ++q) {
      render::set_quality(q);
      const render::QualitySettings s = render::quality_settings(q);
      engine::World world;
      world.device().drawn = true;
      scenes::add_build_list(world.scenes());
      ui::attach_interface(world);
      world.input().set_screen_size(engine::Vec2(static_cast<float>(w), static_cast<float>(h)));
      if (opt.bench_drive) input::attach_driving(world);
      // An unknown scene leaves the loop by `break` rather than returning, so the quality, the
      // context and the store are still restored below.
      const engine::SceneEntry* race = world.scenes().by_name(scene);
      if (!race) {
        std::cerr << "cityracer: no scene " << scene << " to bench\n";
        status = 2;
        break;
      }
      // The load, as a player waits for it: building the scene, then its first frame (uploads,
      // the atlas's painting on the process's first race, the renderer's shader variants).
      const auto load_start = std::chrono::steady_clock::now();
      world.change_scene_now(race->index);
      if (!opt.bench_no_effects) {
        anim::set_effects_share(world, s.effects);
        vehicle::attach_effects(world);
      }
      // The driver is attached only after the scene change, since the player's car comes from the
      // scene just built. A scene without one is timed with nobody driving.
      if (opt.bench_drive)
        if (vehicle::CarController* car = vehicle::active_player_vehicle(world))
          vehicle::add_computer_driver(car->object());
      const double build_ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load_start).count();
      double first_frame_ms = 0;
      // Framebuffer 0 is the window's own; offscreen runs draw into the target's framebuffer
      // instead.
      GLuint target = 0;
      if (!window) {
        offscreen_target.ensure(w, h, 1, false);
        target = offscreen_target.fbo();
      }
      std::vector<double> ms, step_ms;
      ms.reserve(static_cast<std::size_t>(opt.bench_frames));
      step_ms.reserve(static_cast<std::size_t>(opt.bench_frames));
      double main_cpu = 0, all_cpu = 0;
      double draws = 0, triangles = 0;  // summed over the timed frames
      for (int f = 0; f < kWarmUp + opt.bench_frames; ++f) {
        // The clocks are stored negated at the first timed frame, so adding the closing reading
        // gives the time between: -500 + 1700 = 1200 ms, or 12 ms a frame over 100 frames.
        if (f == kWarmUp) {
          main_cpu = -cpu_ms(CLOCK_THREAD_CPUTIME_ID);
          all_cpu = -cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
        }
        // The tap is queued before the step that should see it. Warm-up frames count too, so the
        // first falls at f = 59, the 30th timed frame; a shorter bench has none.
        if (opt.bench_drive && f % kNitroEvery == kNitroEvery - 1) world.input().queue_key_tap("space");
        auto t0 = std::chrono::steady_clock::now();
        // The game's time runs at a steady 60 a second so every level times the same race.
        world.step(1.0 / 60.0);
        auto stepped = std::chrono::steady_clock::now();
        renderer.draw(world, target, w, h);
        if (window) {
          window->swap();
          SDL_PumpEvents();
        }
        // GL calls may return before the drawing is done. Waiting here puts the finished frame
        // inside t1; without it the time could cover little more than handing over the commands.
        glFinish();
        auto t1 = std::chrono::steady_clock::now();
        // Frame 0 belongs to the warm-up, so its one-off costs appear in the load figure and not
        // in the median.
        if (f == 0) first_frame_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (f >= kWarmUp) {
          draws += renderer.stats().draw_calls;
          triangles += static_cast<double>(renderer.stats().triangles);
          ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
          step_ms.push_back(std::chrono::duration<double, std::milli>(stepped - t0).count());
        }
      }
      // The divisor is the timed frames alone, matching the clocks' start after the warm-up. It
      // must be above 0, which the caller checks before it starts a bench.
      main_cpu = (main_cpu + cpu_ms(CLOCK_THREAD_CPUTIME_ID)) / opt.bench_frames;
      all_cpu = (all_cpu + cpu_ms(CLOCK_PROCESS_CPUTIME_ID)) / opt.bench_frames;
      // Draw calls and triangles are averages over the timed frames, while meshes and views are
      // those of the last frame drawn.
      std::printf(
          "quality %d %-10s median %7.2f ms  p90 %7.2f ms  (game step %5.2f ms; %dx MSAA, shadows %s, scale "
          "%.2f, "
          "%d meshes, %d views, %.0f draw calls, %.0f triangles)\n",
          q, render::quality_name(q), percentile(ms, 0.5), percentile(ms, 0.9), percentile(step_ms, 0.5),
          s.samples, s.shadow_map_size > 0 ? std::to_string(s.shadow_map_size).c_str() : "off",
          s.resolution_scale, renderer.stats().meshes, renderer.stats().views, draws / opt.bench_frames,
          triangles / opt.bench_frames);
      std::printf("          CPU a frame: %.2f ms on this thread, %.2f ms in all threads\n", main_cpu,
                  all_cpu);
      std::printf("          load: %.0f ms (scene built in %.0f ms, its first frame %.0f ms)\n",
                  build_ms + first_frame_ms, build_ms, first_frame_ms);
      // Each level's lines come out as soon as it is done, even when the output is a pipe or a
      // file.
      std::fflush(stdout);
      world.app_quit();
    }
    render::set_quality(saved_quality);
  }
  // At most one of the two contexts is set, and resetting the other does nothing. Both go before
  // SDL_Quit, which shuts down the video system a window depends on.
  offscreen.reset();
  window.reset();
  SDL_Quit();
  prefs::install(previous);
  return status;
}

}  // namespace app
