/*
 * Picks the live menu's template over the recorded copy, and reports success only when that
 * template yields an object.
 */
#include "game/ads/cross_promotion.h"

#include "game/classic_menu/Main_menu.h"
#include "platform/engine/world.h"

namespace game::promotion {

bool make_menu_popup(engine::World& world) {
  const Main_menu* menu = Main_menu::instance.get();
  const ObjectTemplate& popup = menu ? menu->crosspromo__ : Main_menu::recorded_crosspromo;
  return popup && popup.instantiate(world) != nullptr;
}

}  // namespace game::promotion
