/*
 * Reads the switch from the store on each use instead of caching it, so Toggle inverts the stored
 * value and show redraws from it.
 */
#include "game/garage/BestRunSetting.h"

#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

bool BestRunSetting::IsOn() const {
  // Any nonzero value is on: a stored 5 toggles to 0, then to 1.
  return prefs::get_int("BestRunCar", 1) != 0;
}

void BestRunSetting::show() {
  const bool on = IsOn();
  if (txt) txt->text = on ? "BEST RUN: ON" : "BEST RUN: OFF";
  if (marker) marker->set_active(on);
}

void BestRunSetting::Toggle() {
  prefs::set_int("BestRunCar", IsOn() ? 0 : 1);
  show();
}

void BestRunSetting::on_start() {
  show();
}

ENGINE_REFLECT(BestRunSetting) {
  t.field("txt", &BestRunSetting::txt)
      .field("marker", &BestRunSetting::marker)
      .property("on", [](BestRunSetting& s) { return s.IsOn(); })
      .op("Toggle", &BestRunSetting::Toggle);
}
