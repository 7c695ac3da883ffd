// Paint and rims: trying a colour on the car on show, and buying the colour or rim tried.
#include "game/core/saved_state.h"
#include "game/garage/CanvasManager.h"
#include "game/garage/car_look.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/render/mesh.h"
#include "platform/ui/number_format.h"
#include "platform/vehicle/vehicle.h"

using garage::play;

void CanvasManager::SetPaint(int i) {
  int k = game::stored_index("PaintIndex", i, PaintColors.size());
  // Only the car on show is active, so its body is the one found.
  if (auto* body = world().find_object_with_tag("Body"); body && k >= 0)
    vehicle::paint_body(*body, PaintColors[k]);
  PaintIndex = i;
  paint_to_record_ = true;
  if (PaintPriceText) PaintPriceText->text = ui::format_number(PaintPrice, "##,###");
  play("CarPaint");
}

void CanvasManager::BuyPaint() {
  int coins = prefs::get_int("coin", 0);
  int k = paint_to_record_ ? game::stored_index("PaintIndex", PaintIndex, PaintColors.size()) : -1;
  if (k >= 0 && coins >= PaintPrice) {
    prefs::set_int("Car" + std::to_string(CarIndex) + "paint", k);
    prefs::set_int("coin", garage::coins_after(coins, PaintPrice));
  }
  play("Claim");
}

void CanvasManager::BuyRim() {
  int k = game::stored_index("RimIndex", RimIndex, RimPrice.size());
  if (k >= 0) {
    int r = RimPrice[k];
    int coins = prefs::get_int("coin", 0);
    if (coins >= r) {
      prefs::set_int("Car" + std::to_string(CarIndex) + "Rim", k);
      prefs::set_int("coin", garage::coins_after(coins, r));
    }
  }
  play("Claim");
}
