#include "platform/render/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace render::x11 {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using ConnectionHandler = int (*)(Display*);

std::atomic<bool> watching{false};
std::atomic<bool> gone{false};
std::atomic<bool> lost{false};
std::atomic<unsigned long> watched{0};  // the window's X id
Display* display = nullptr;
ErrorHandler previous = nullptr;
ConnectionHandler previous_io = nullptr;

bool about_the_window(const XErrorEvent& e) {
  return (e.error_code == BadWindow || e.error_code == BadDrawable) && e.resourceid == watched.load();
}

// Runs inside Xlib: it may not make requests of its own.
int on_error(Display* from, XErrorEvent* e) {
  if (gone.load() || about_the_window(*e)) {
    // Once the window is gone, SDL and the GL driver still speak of it (and of the drawables
    // made for it) until the game has quit; none of that is worth ending the program over.
    gone = true;
    return 0;
  }
  return previous ? previous(from, e) : 0;
}

// The connection to the display was cut (the window killed with its client, the server gone).
// Xlib's own handlers would end the process here; returning from both leaves the display dead,
// its calls doing nothing, and the game quits as if the window had been closed.
int on_connection_error(Display* /*dead*/) {
  lost = true;
  gone = true;
  return 0;
}
void on_connection_lost(Display* /*dead*/, void* /*unused*/) {
  lost = true;
  gone = true;
}

int on_event(void* /*unused*/, SDL_Event* e) {
  if (e->type == SDL_SYSWMEVENT && e->syswm.msg && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = e->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched.load()) gone = true;
  }
  return 1;
}

}  // namespace

void watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (watching || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  display = info.info.x11.display;
  gone = false;
  previous = XSetErrorHandler(on_error);
  previous_io = XSetIOErrorHandler(on_connection_error);
  XSetIOErrorExitHandler(display, on_connection_lost, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(on_event, nullptr);
  watching = true;
}

void settle() {
  if (watching && display && !lost) XSync(display, False);
}

void unwatch() {
  if (!watching) return;
  SDL_DelEventWatch(on_event, nullptr);
  if (ErrorHandler current = XSetErrorHandler(previous); current != on_error) XSetErrorHandler(current);
  if (ConnectionHandler current = XSetIOErrorHandler(previous_io); current != on_connection_error)
    XSetIOErrorHandler(current);
  previous = nullptr;
  previous_io = nullptr;
  display = nullptr;
  watching = false;
}

bool window_gone() {
  return gone.load();
}

bool connection_lost() {
  return lost.load();
}

}  // namespace render::x11
