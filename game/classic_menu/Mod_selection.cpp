/*
 * Records the chosen chapter in a static and shows the matching level list. The static outlives
 * the scene, which lets SELECTION_CHECKER repeat the choice when the menu opens again.
 */
#include "game/classic_menu/Mod_selection.h"

#include "game/classic_menu/Main_menu.h"
#include "platform/engine/reflect.h"

void Mod_selection::on_start() {
  // An instance already set keeps the slot, unlike Main_menu, where the latest start takes it.
  if (!instance) instance = this;
}

void Mod_selection::setmod(int num) {
  mod = num;
  if (obj) obj->setatate(3);
  if (levelselectionforchapter1) levelselectionforchapter1->set_active(mod == 0);
  if (levelselectionforchapter2) levelselectionforchapter2->set_active(mod != 0);
}

ENGINE_REFLECT(Mod_selection) {
  t.static_field("mod", &Mod_selection::mod)
      .field("obj", &Mod_selection::obj)
      .field("levelselectionforchapter1", &Mod_selection::levelselectionforchapter1)
      .field("levelselectionforchapter2", &Mod_selection::levelselectionforchapter2)
      .static_field("instance", &Mod_selection::instance)
      .static_op("Instance", &Mod_selection::Instance)
      .op("setmod", &Mod_selection::setmod);
}
