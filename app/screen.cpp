/*
 * Connects a game world to its window: each present draws the world and the inspector, saves any
 * screenshot asked for, updates the sound, swaps, and then reads the window's events into the
 * input for the next step. A watch-only mode keeps those events from the game and answers only
 * quitting and screenshots. The renderer is registered with the world's output service for as long
 * as the screen lives.
 */
#include "app/screen.h"

#include <SDL.h>

#include <ctime>
#include <iostream>

#include "platform/anim/particles.h"
#include "platform/engine/log.h"
#include "platform/render/output.h"
#include "platform/render/png.h"
#include "platform/render/quality.h"
#include "platform/render/views.h"
#include "platform/ui/interface.h"
#include "platform/vehicle/car_effects.h"

namespace app {

// `window` and `world` are held by reference and must outlive the screen. `events_` is built from
// `driving_`, so `driving_` has to be declared ahead of it. `mixer` may be null, which leaves out
// the sound work.
Screen::Screen(engine::World& world, render::Window& window, std::filesystem::path screenshot_dir,
               audio::MixerBackend* mixer)
    : world_(world),
      window_(window),
      screenshot_dir_(std::move(screenshot_dir)),
      mixer_(mixer),
      inspector_(window.sdl(), window.gl_context()),
      driving_(input::attach_driving(world)),
      events_(world, driving_) {
  world.input().set_screen_size(window.drawable_size());
  anim::set_effects_share(world, render::quality_settings(render::quality()).effects);
  vehicle::attach_effects(world);
  world.service<render::Output>().attach(&renderer_, [&window] { return window.drawable_size(); });
  // Reads what is already queued, so the first step starts with current sizes and input.
  take_events();
}

Screen::~Screen() {
  // The service would otherwise keep a pointer to a renderer that is about to be destroyed.
  world_.service<render::Output>().attach(nullptr, nullptr);
}

// Names have a resolution of one second, so a second picture in the same second gets "-2" and a
// third "-3". A folder that cannot be created is not reported by itself; it shows up as a failed
// write.
bool Screen::screenshot(const render::Image& image) {
  std::error_code ec;
  std::filesystem::create_directories(screenshot_dir_, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file = screenshot_dir_ / (std::string("cityracer-") + stamp + ".png");
  for (int k = 2; std::filesystem::exists(file, ec); ++k)
    file = screenshot_dir_ / (std::string("cityracer-") + stamp + "-" + std::to_string(k) + ".png");
  bool ok = render::write_png(file.string(), image);
  if (ok)
    engine::log_info("saved to " + file.string(), "screenshot");
  else
    engine::log_warning("cannot write " + file.string(), "screenshot");
  return ok;
}

void Screen::present() {
  // Closed from outside: the game quits as when the player closes the window, and draws
  // nothing more on what is not there.
  if (window_.gone()) {
    // Logged only while no quit has been requested, so repeated calls do not repeat the line.
    if (!world_.quit_requested()) engine::log_debug("closed from outside; the game quits", "window");
    world_.request_quit();
    return;
  }
  const engine::Input& in = world_.input();
  if (in.key_pressed("f1")) inspector_.toggle();
  // What the window shows, the effects spawn for: from the next frame on, at the quality now.
  anim::set_effects_share(world_, render::quality_settings(render::quality()).effects);
  engine::Vec2 size = window_.drawable_size();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  renderer_.draw(world_, 0, w, h);
  // `frame_ms_` is still the previous frame's time here; it is renewed after the swap.
  inspector_.draw(world_, renderer_.stats(), frame_ms_);
  // The pixels are read before the swap, because the back buffer's contents are undefined after
  // it.
  if (in.key_pressed("f12") || screenshot_due_) screenshot(render::read_pixels(0, w, h));
  // Cleared whether or not the write worked, so a failed picture is not tried again every frame.
  screenshot_due_ = false;
  if (mixer_) {
    // The sound is heard from the camera the player sees through.
    std::vector<render::View> views = render::collect_views(world_, w, h);
    audio::Listener listener;
    // With no view on the screen the listener keeps its default values.
    if (const render::View* v = render::screen_view(views, w, h))
      listener = {v->eye, v->object->right(), true};
    mixer_->set_listener(listener);
    mixer_->update();
  }
  window_.swap();
  auto now = std::chrono::steady_clock::now();
  // Measured from one swap to the next, so it covers the game's step and any wait in the swap as
  // well as the drawing.
  frame_ms_ = std::chrono::duration<double, std::milli>(now - last_present_).count();
  last_present_ = now;
  take_events();
}

void Screen::take_events() {
  engine::Vec2 drawable = window_.drawable_size(), points = window_.window_size();
  // Pixels per window point: 2560x1440 over 1280x720 gives 2 on each axis. A window with a zero
  // side keeps the last scale instead of dividing by zero.
  if (points.x > 0 && points.y > 0) events_.set_pixel_scale(drawable / points);
  world_.input().set_screen_size(drawable);
  SDL_Event e;
  // Here events bypass both the inspector and the game's input. Held keys count once, and F12 only
  // sets a flag that the next present acts on.
  if (watch_only_) {
    while (SDL_PollEvent(&e)) {
      const bool key_down = e.type == SDL_KEYDOWN && !e.key.repeat;
      if (e.type == SDL_QUIT || (key_down && e.key.keysym.sym == SDLK_ESCAPE)) world_.request_quit();
      if (key_down && e.key.keysym.sym == SDLK_F12) screenshot_due_ = true;
    }
    return;
  }
  while (SDL_PollEvent(&e)) {
    // The inspector's own keys work even while it has the keyboard for a field.
    const bool own_key = (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                         (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_F12);
    // An event the inspector takes never reaches the game.
    if (!own_key && inspector_.handle(e)) continue;
    events_.handle(e);
  }
  // Comes after the queue is empty, so it covers all events of this round.
  events_.flush();
  events_.sync_text_input(inspector_.wants_text());
}

}  // namespace app
