#pragma once
// Another program can destroy the game's window under it: a window manager that gives up on
// it, `xdotool windowclose`. Xlib's default answer to the errors that follow is to end the
// process at once, with status 1 and before anything is saved. While the window is watched,
// its destruction is noticed (from its DestroyNotify, or from the first error about it) and
// errors about it are dropped, so the game can quit as it does when the player closes it. The
// same holds when the connection to the display is cut (`xkill`, a window manager's force quit).
struct SDL_Window;

namespace render::x11 {

// Does nothing unless `window` is an X11 window.
void watch(SDL_Window* window);
// Once the window is destroyed, before SDL's video closes the display: the errors that the
// destruction of a window already gone raises arrive now, while they are still dropped. SDL
// puts Xlib's default handler back before it closes the display.
void settle();
// After SDL's video has closed the display: Xlib's previous error handler is back, unless
// another one was set meanwhile.
void unwatch();
// Whether the watched window no longer exists (destroyed, or its connection cut).
bool window_gone();
// Whether the connection to the display was cut (the window killed with its client, the
// server gone). Nothing can then be closed on the display: SDL waits for its answers for ever.
bool connection_lost();

}  // namespace render::x11
