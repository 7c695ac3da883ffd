/*
 * While check is set, takes the frame's time off the countdown, then stops itself at zero.
 */
#include "game/race/TIME.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/ui/number_format.h"

void TIME::on_frame() {
  if (!check) return;
  time -= static_cast<float>(world().time().delta);
  if (time_txt) time_txt->text = ui::format_number(time, "00");
  if (time <= 0) {
    // The last step usually overshoots, as in 0.010 - 0.016 = -0.006, so listeners of the event
    // find exactly 0.
    time = 0;
    if (time_txt) time_txt->text = "";
    Oncountfinish.fire();
    check = false;
  }
}

ENGINE_REFLECT(TIME) {
  t.field("Oncountfinish", &TIME::Oncountfinish)
      .field("time", &TIME::time)
      .field("check", &TIME::check)
      .field("time_txt", &TIME::time_txt)
      .op("SetCheck", &TIME::SetCheck);
}
