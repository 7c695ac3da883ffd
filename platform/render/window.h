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
  // Shows the frame drawn; nothing once the window is gone.
  void swap();
  void set_vsync(bool on);
  // Another program destroyed the window: the game should quit as if the player had closed it.
  bool gone() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// Whether the session has a display to open a window on.
bool display_available();

// Closes what SDL opened, once the window is gone. Where the connection to the display was cut
// the video is left as it is: closing it would wait for the display's answers for ever, and the
// process's exit is all that is left to do.
void quit_sdl();

}  // namespace render
