/*
 * Fills in two labels, shows a panel and starts a timed routine that hides it again. The labels
 * are set before the panel is tested, so they are refreshed even when no panel is bound.
 */
#include "game/garage/PurchaseNotice.h"

#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"

void PurchaseNotice::CarBought(int car) {
  const bool named = car >= 0 && car < static_cast<int>(names.size());
  // An index outside the list falls back to a number counted from one: index 3 with three names
  // gives "CAR 4".
  if (itemText)
    itemText->text = named ? names[static_cast<std::size_t>(car)] : "CAR " + std::to_string(car + 1);
  if (balanceText) balanceText->text = ui::format_number(prefs::get_int("coin", 0), "#,##0");
  if (!panel) return;
  panel->set_active(true);
  // A second purchase while the first is still up starts the time over.
  stop_routines();
  start_routine(take_down());
}

engine::Routine PurchaseNotice::take_down() {
  co_await engine::seconds(seconds);
  if (panel) panel->set_active(false);
}

ENGINE_REFLECT(PurchaseNotice) {
  t.field("panel", &PurchaseNotice::panel)
      .field("itemText", &PurchaseNotice::itemText)
      .field("balanceText", &PurchaseNotice::balanceText)
      .field("names", &PurchaseNotice::names)
      .field("seconds", &PurchaseNotice::seconds)
      .op("CarBought", &PurchaseNotice::CarBought);
}
