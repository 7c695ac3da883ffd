/*
 * Shows one car at a time and decides from the store whether it can be raced or must be bought.
 * selectcar is the centre: it brings the index into range, updates the price, switches the models
 * and toggles the buy and continue objects. buycar takes the coins, records ownership and then
 * selects the car again so that it appears as owned.
 */
#include "game/classic_menu/car_selection.h"

#include <string>

#include "game/classic_menu/classic_support.h"
#include "game/core/car.h"
#include "game/garage/CanvasManager.h"
#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void car_selection::on_start() {
  selectcar(prefs::get_int("selectedcar", 0));
}

int car_selection::owner_key(int num) {
  static const char* kKeys[6] = {"car1", "car2", "car3", "car4", "car5", "car6"};
  // The search goes by value, and a missing key reads as 0. On an empty store car 0 is therefore
  // found at position 0, while car 2 gives -1.
  for (int p = 0; p < 6; ++p)
    if (prefs::get_int(kKeys[p], 0) == num) return p;
  return -1;
}

void car_selection::selectcar(int num) {
  // A car index from a button or the store that names no car shows the nearest one.
  const int shown = game::classic_index("car_selection.selectcar: car", num, cars.size());
  // Negative means the car list is empty, so nothing on screen changes.
  if (shown < 0) return;
  // Set before pricing(), which reads it; buycar later sells the car it names.
  index = shown;
  pricing();
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i]) cars[i]->set_active(static_cast<int>(i) == shown);
  const int p = owner_key(shown);
  if (p >= 0) {
    selectedcar = shown;  // the value of the key that proved it owned
    // What is stored is the key's position: with "car3" holding 2, position 2 is also the car's
    // index. Unowned cars never get here, so browsing them leaves the stored choice alone.
    prefs::set_int("selectedcar", p);
    if (buybutton) buybutton->set_active(false);
    if (conti) conti->set_active(true);
  } else {
    if (buybutton) buybutton->set_active(true);
    if (conti) conti->set_active(false);
  }
  // The showroom car stays silent, owned or not.
  game::show_sounds(cars[shown].get(), false);
}

void car_selection::pricing() {
  if (!price) return;
  // Without a matching price the label keeps its previous text and a warning is logged.
  if (index < 0 || static_cast<std::size_t>(index) >= prices.size()) {
    engine::log_warning("no price for car " + std::to_string(index), "car_selection");
    return;
  }
  price->text = std::to_string(prices[index]);
}

void car_selection::buycar() {
  // Car 0 is not for sale, and the size test protects the price reads below.
  if (index < 1 || index > 5 || static_cast<std::size_t>(index) >= prices.size()) return;
  // A car that is owned already (bought in the coin shop meanwhile) is not sold twice.
  if (owner_key(index) >= 0) return;
  const int coin = prefs::get_int("coin", 0);
  if (coin < prices[index]) {
    if (pop) pop->set_active(true);
    return;
  }
  prefs::set_int("coin", game::sat_sub(coin, prices[index]));
  // Car 2 goes under "car3" as 2, which is what owner_key looks for. It must be written before
  // selectcar, or the car would still be shown as unowned.
  prefs::set_int("car" + std::to_string(index + 1), index);
  selectcar(index);
  if (buybutton) buybutton->set_active(false);
  if (obj) obj->showcoin();
}

ENGINE_REFLECT(car_selection) {
  t.field("cars", &car_selection::cars)
      .static_field("selectedcar", &car_selection::selectedcar)
      .field("price", &car_selection::price)
      .field("prices", &car_selection::prices)
      .field("buybutton", &car_selection::buybutton)
      .field("conti", &car_selection::conti)
      .field("pop", &car_selection::pop)
      .field("obj", &car_selection::obj)
      .field("index", &car_selection::index)
      .op("selectcar", &car_selection::selectcar)
      .op("SetIndex", &car_selection::SetIndex)
      .op("buycar", &car_selection::buycar)
      .op("pricing", &car_selection::pricing);
}
