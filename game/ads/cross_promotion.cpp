#include "game/ads/cross_promotion.h"

#include "game/classic_menu/Main_menu.h"
#include "platform/engine/world.h"

namespace game::promotion {

namespace {

// Compiled against whatever the classic menu offers: its published instance and template
// may not be part of the build yet.
template <class Menu>
bool popup_of(engine::World& world) {
  if constexpr (requires(engine::World & w) { Menu::instance.get()->crosspromo__.instantiate(w); }) {
    Menu* menu = Menu::instance.get();
    if (!menu || !menu->crosspromo__) return false;
    return menu->crosspromo__.instantiate(world) != nullptr;
  } else {
    return false;
  }
}

}  // namespace

bool make_menu_popup(engine::World& world) {
  return popup_of<Main_menu>(world);
}

}  // namespace game::promotion
