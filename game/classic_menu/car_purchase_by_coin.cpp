/*
 * Sells cars and two large unlocks for coins. Every purchase goes through pay, which either takes
 * the coins or shows the popup, and continues only when it succeeds. A car is then recorded here,
 * while the large unlocks are applied through Main_menu, and the button is disabled. on_start
 * disables the buttons of what the store already marks as bought.
 */
#include "game/classic_menu/car_purchase_by_coin.h"

#include <string>

#include "game/classic_menu/Main_menu.h"
#include "game/classic_menu/classic_support.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void car_purchase_by_coin::on_start() {
  // Car k is owned when the key numbered k + 1 holds k, so car 3 is owned when "car4" holds 3. The
  // 100 written on a first run matches no car and leaves the button enabled.
  for (int k = 1; k <= 5; ++k)
    if (prefs::get_int("car" + std::to_string(k + 1), 0) == k) lock_button(k);
  if (prefs::get_int("removeads", 0) > 0 && remov_coin) remov_coin->interactable = false;
  if (prefs::get_int("unlockall", 0) > 0 && unlockall_coin) unlockall_coin->interactable = false;
}

void car_purchase_by_coin::lock_button(int index) {
  // The button list may be shorter than the price list; a car without a button is still sold.
  if (index >= 0 && static_cast<std::size_t>(index) < buybutton.size() && buybutton[index])
    buybutton[index]->interactable = false;
}

bool car_purchase_by_coin::pay(int price) {
  const int coin = prefs::get_int("coin", 0);
  // A balance equal to the price is enough: 500000 coins cover kBigPurchase and leave 0.
  if (coin < price) {
    if (popup) popup->set_active(true);
    return false;
  }
  prefs::set_int("coin", game::sat_sub(coin, price));
  return true;
}

void car_purchase_by_coin::buycar(int index) {
  // Car 0 is not for sale, and the size test keeps the price lookup in range.
  if (index < 1 || index > 5 || static_cast<std::size_t>(index) >= prices.size()) return;
  const std::string key = "car" + std::to_string(index + 1);
  // Owned already (bought in the showroom, or unlocked, since the shop opened): not sold twice.
  if (prefs::get_int(key, 0) == index) {
    lock_button(index);
    return;
  }
  if (!pay(prices[index])) return;
  // showcoin reads the balance from the store, so it has to follow pay.
  if (obj) obj->showcoin();
  prefs::set_int(key, index);
  lock_button(index);
}

void car_purchase_by_coin::removeads() {
  if (!pay(kBigPurchase)) return;
  if (obj) {
    obj->removeads();
    obj->showcoin();
  }
  if (remov_coin) remov_coin->interactable = false;
}

void car_purchase_by_coin::unlockall() {
  if (!pay(kBigPurchase)) return;
  if (obj) {
    obj->unlockall();
    obj->showcoin();
  }
  if (unlockall_coin) unlockall_coin->interactable = false;
}

void car_purchase_by_coin::end_text() {
  if (info) info->text.clear();
}

ENGINE_REFLECT(car_purchase_by_coin) {
  t.field("prices", &car_purchase_by_coin::prices)
      .field("obj", &car_purchase_by_coin::obj)
      .field("buybutton", &car_purchase_by_coin::buybutton)
      .field("remov_coin", &car_purchase_by_coin::remov_coin)
      .field("unlockall_coin", &car_purchase_by_coin::unlockall_coin)
      .field("popup", &car_purchase_by_coin::popup)
      .field("info", &car_purchase_by_coin::info)
      .op("buycar", &car_purchase_by_coin::buycar)
      .op("removeads", &car_purchase_by_coin::removeads)
      .op("unlockall", &car_purchase_by_coin::unlockall)
      .op("end_text", &car_purchase_by_coin::end_text);
}
