#include "platform/console/state.h"

#include "platform/engine/world.h"

namespace console {

bool check_quit(State& st) {
  if (st.quit_seen || !st.world.quit_requested()) return st.finished;
  st.quit_seen = true;
  // An exit button only raises the flag; the callbacks are what a real quit delivers.
  st.world.app_quit();
  st.finished = true;
  return true;
}

void run_frames(State& st, std::uint64_t n) {
  for (std::uint64_t k = 0; k < n; ++k) {
    st.world.step(st.dt);
    if (st.after_frame) st.after_frame();
    if (check_quit(st)) return;
  }
}

}  // namespace console
