#include "game/race/RaceCues.h"

#include <cmath>

#include "platform/engine/reflect.h"

void RaceCues::on_start() {
  if (auto* s = start.get()) s->Play();
}

void RaceCues::on_frame() {
  float left = -1;
  if (auto* c = clock.get())
    left = c->min * 60 + c->sec;
  else if (auto* s = seconds.get())
    left = s->time;
  if (!std::isfinite(left)) left = -1;
  // A beep as the time left falls past each whole second from `from` down to 1 (a slow frame
  // that jumps past two beeps once).
  if (last_ >= 0 && left >= 0 && left < last_) {
    const int before = static_cast<int>(std::ceil(last_)), now = static_cast<int>(std::ceil(left));
    if (now < before && now >= 1 && now <= from)
      if (auto* b = beep.get()) b->Play();
  }
  last_ = left;
}

ENGINE_REFLECT(RaceCues) {
  t.field("clock", &RaceCues::clock)
      .field("seconds", &RaceCues::seconds)
      .field("start", &RaceCues::start)
      .field("beep", &RaceCues::beep)
      .field("from", &RaceCues::from);
}
