/*
 * Activates one object from a list at start, chosen by a stored index checked against the list's
 * size; a negative result or empty reference leaves all untouched.
 */
#include "game/garage/londonlevels.h"

#include "game/core/saved_state.h"
#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void londonlevels::on_start() {
  londonint = game::stored_index("londonlevel", prefs::get_int("londonlevel", 0), londonlevel.size());
  if (londonint >= 0 && londonlevel[londonint]) londonlevel[londonint]->set_active(true);
}

ENGINE_REFLECT(londonlevels) {
  t.field("londonint", &londonlevels::londonint).field("londonlevel", &londonlevels::londonlevel);
}
