#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context.
#include <memory>
#include <string>

#include "platform/engine/math.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // desktop-sized, borderless
  bool vsync = true;
  std::string title = "cityracer";
};

class Window {
 public:
  // Null, with SDL's reason, when no window or context can be had.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* gl_context() const { return context_; }
  // In pixels, which the renderer draws; the pointer reports window coordinates, which differ
  // on high-density screens.
  engine::Vec2 drawable_size() const;
  engine::Vec2 window_size() const;
  void swap();
  void set_vsync(bool on);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// Whether the session has a display to open a window on.
bool display_available();

}  // namespace render
