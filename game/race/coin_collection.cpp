/*
 * Moves a number label in a straight line from one count to another, driven by a private progress
 * value that grows with frame time.
 */
#include "game/race/coin_collection.h"

#include <algorithm>

#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

void coin_collection::on_frame() {
  t += static_cast<float>(time().delta) * 0.5f;
  // Progress keeps growing past 1, so the clamp is what holds the label at max. From 0 to 200, one
  // second gives t = 0.5 and a shown value of 100.
  float f = std::clamp(t, 0.0f, 1.0f);
  float shown = static_cast<float>(min) + (static_cast<float>(max) - static_cast<float>(min)) * f;
  if (txt) txt->text = ui::format_number(shown, "000");
}

ENGINE_REFLECT(coin_collection) {
  t.field("slid", &coin_collection::slid)
      .field("min", &coin_collection::min)
      .field("max", &coin_collection::max)
      .field("txt", &coin_collection::txt)
      .field("t", &coin_collection::t);
}
