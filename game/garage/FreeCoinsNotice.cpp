/*
 * Switches the two payment lines of one message, depending on whether it was already up when the
 * advert's reward came.
 */
#include "game/garage/FreeCoinsNotice.h"

#include "game/garage/CanvasManager.h"
#include "platform/engine/reflect.h"
#include "platform/ui/number_format.h"

void FreeCoinsNotice::on_enabled() {
  garage::show(clickLine, true);
  garage::show(rewardLine, false);
}

void FreeCoinsNotice::RewardArrived(int amount) {
  // Read before set_active, after which it would no longer tell whether the click had put the
  // message up. When it had not, clickLine is hidden again.
  const bool paid_at_click = object().active_self();
  // Put up now (on_enabled resets the lines), it says the advert's payment alone.
  object().set_active(true);
  garage::show(clickLine, paid_at_click);
  if (rewardAmount) rewardAmount->text = "+" + ui::format_number(amount, "#,##0");
  garage::show(rewardLine, true);
  garage::play("CoinsCount");
}

ENGINE_REFLECT(FreeCoinsNotice) {
  t.field("clickLine", &FreeCoinsNotice::clickLine)
      .field("rewardLine", &FreeCoinsNotice::rewardLine)
      .field("rewardAmount", &FreeCoinsNotice::rewardAmount)
      .op("RewardArrived", &FreeCoinsNotice::RewardArrived);
}
