/*
 * Adds a payment to the stored balance, then announces it with text, panel and sound.
 */
#include "game/garage/CoinReward.h"

#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"
#include "platform/ui/number_format.h"

void CoinReward::Pay(int amount) {
  // A missing balance counts as 0. The sum goes through sat_add because overflow in a plain int
  // addition is undefined.
  prefs::set_int("coin", game::sat_add(prefs::get_int("coin", 0), amount));
  if (amountText) amountText->text = "+" + ui::format_number(amount, "##,###");
  if (panel) panel->set_active(true);
  garage::play("CoinsCount");
}

ENGINE_REFLECT(CoinReward) {
  t.field("panel", &CoinReward::panel)
      .field("amountText", &CoinReward::amountText)
      .op("Pay", &CoinReward::Pay);
}
