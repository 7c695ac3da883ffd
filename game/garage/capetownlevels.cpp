/*
 * At start, turns the stored number into a checked index and activates the matching object; with a
 * negative result or an empty slot, nothing is switched on.
 */
#include "game/garage/capetownlevels.h"

#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void capetownlevels::on_start() {
  capelevelint = game::stored_index("Capetownlevel", prefs::get_int("Capetownlevel", 0), capelevels.size());
  if (capelevelint >= 0 && capelevels[capelevelint]) capelevels[capelevelint]->set_active(true);
}

ENGINE_REFLECT(capetownlevels) {
  t.field("capelevelint", &capetownlevels::capelevelint).field("capelevels", &capetownlevels::capelevels);
}
