/*
 * Reads a stored index once at start, has it checked against the list's size and activates that
 * one object; a negative result or an empty reference activates nothing.
 */
#include "game/garage/Shangailevels.h"

#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void Shangailevels::on_start() {
  shangaiint = game::stored_index("shangailevel", prefs::get_int("shangailevel", 0), shangailevels.size());
  if (shangaiint >= 0 && shangailevels[shangaiint]) shangailevels[shangaiint]->set_active(true);
}

ENGINE_REFLECT(Shangailevels) {
  t.field("shangaiint", &Shangailevels::shangaiint).field("shangailevels", &Shangailevels::shangailevels);
}
