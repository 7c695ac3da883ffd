/*
 * On start, reads the chapter that Mod_selection keeps in a static, shows its level list and hides
 * the other. In a fresh process the value is 0, so chapter 1 appears.
 */
#include "game/classic_menu/SELECTION_CHECKER.h"

#include "game/classic_menu/Mod_selection.h"
#include "platform/engine/reflect.h"

void SELECTION_CHECKER::on_start() {
  const bool chapter2 = Mod_selection::mod != 0;
  if (levelselectionforchapter1) levelselectionforchapter1->set_active(!chapter2);
  if (levelselectionforchapter2) levelselectionforchapter2->set_active(chapter2);
}

ENGINE_REFLECT(SELECTION_CHECKER) {
  t.field("levelselectionforchapter1", &SELECTION_CHECKER::levelselectionforchapter1)
      .field("levelselectionforchapter2", &SELECTION_CHECKER::levelselectionforchapter2);
}
