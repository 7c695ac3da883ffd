#include "game/race/clock_time.h"

#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

void clock_time::on_frame() {
  if (!check) return;
  sec -= static_cast<float>(time().delta);
  if (sec <= 0) {
    if (min > 0) {
      // Seconds restart at 60, not 59: the fraction below zero is dropped.
      min -= 1;
      sec = 60;
    } else {
      sec = 0;
      min = 0;
      Oncountfinish.fire();
      check = false;
    }
  }
  // The seconds restart at 60, which the text shows as the next minute up.
  if (time_txt) time_txt->text = ui::format_clock({min, sec});
}

ENGINE_REFLECT(clock_time) {
  t.field("Oncountfinish", &clock_time::Oncountfinish)
      .field("sec", &clock_time::sec)
      .field("min", &clock_time::min)
      .field("check", &clock_time::check)
      .field("time_txt", &clock_time::time_txt)
      .op("SetCheck", &clock_time::SetCheck);
}
