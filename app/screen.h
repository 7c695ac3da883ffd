#pragma once
// The window's side of a world: after every frame, whether the window's loop or a console
// script ran it, the program has the frame drawn and shown and the events that came meanwhile
// taken for the next one. F1 shows the inspector; F12 saves what the window shows. Both keys
// come through the world's input, so a console script can press them too.
#include <chrono>
#include <filesystem>

#include "platform/audio/mixer_backend.h"
#include "platform/engine/world.h"
#include "platform/input/driving.h"
#include "platform/input/sdl_events.h"
#include "platform/render/object_panel.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace app {

class Screen {
 public:
  // Sound comes through `mixer` when there is one.
  Screen(engine::World& world, render::Window& window, std::filesystem::path screenshot_dir,
         audio::MixerBackend* mixer);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Draws and shows the frame the world just stepped, then takes the events for the next one.
  void present();
  // Only takes the events: for a frame the loop runs but does not show, catching up.
  void take_events();
  // From now on the game sees no keys, pointer or gamepad: the player only watches (a replay).
  // Esc and closing the window quit; F12 still saves a screenshot.
  void watch_only() { watch_only_ = true; }

 private:
  // Saves the frame just drawn, inspector and all, into the screenshot folder.
  bool screenshot(const render::Image& image);

  engine::World& world_;
  render::Window& window_;
  std::filesystem::path screenshot_dir_;
  audio::MixerBackend* mixer_;
  render::Renderer renderer_;
  render::Inspector inspector_;
  input::Driving& driving_;
  input::SdlEvents events_;
  std::chrono::steady_clock::time_point last_present_ = std::chrono::steady_clock::now();
  double frame_ms_ = 0;
  bool watch_only_ = false;
  bool screenshot_due_ = false;  // watching: F12 went down since the last frame drawn
};

}  // namespace app
