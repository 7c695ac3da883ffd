/*
 * Opens the game's SDL window with its GL context and closes both again, together with a watch on
 * X11 that notices when the window or the display is lost from outside. The watch begins once
 * window and context exist, and what it has seen decides whether swapping, closing and quitting
 * still call SDL.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/x11_watch.h"

namespace render {

bool display_available() {
  // A variable set to an empty string counts as no display.
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene has its own depth and multisampling offscreen; the window only shows the result.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // From here a failed step returns through ~Window, which closes whatever was opened and gives
  // back the video subsystem; the reason is copied out before that.
  auto w = std::unique_ptr<Window>(new Window);
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
  if (!w->window_) {
    *error = SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    *error = SDL_GetError();
    return nullptr;
  }
  // The swap interval belongs to the current context, so this comes before set_vsync.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->set_vsync(o.vsync);
  x11::watch(w->window_);
  return w;
}

Window::~Window() {
  if (x11::connection_lost()) return;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // Destroying a window that is gone already raises errors of its own.
  x11::settle();
  // This follows settle, which needs the display still open; the error handlers come off last so
  // that they cover the closing too.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  x11::unwatch();
}

void quit_sdl() {
  if (!x11::connection_lost()) SDL_Quit();
}

engine::Vec2 Window::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Window::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::swap() {
  if (!gone()) SDL_GL_SwapWindow(window_);
}

bool Window::gone() const {
  return x11::window_gone();
}

void Window::set_vsync(bool on) {
  // Adaptive sync first where the driver has it; plain sync otherwise.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace render
