/*
 * Copies the stored "username" into the label once, at start; without a label it does nothing.
 */
#include "game/classic_menu/player_name.h"

#include "platform/engine/reflect.h"
#include "platform/prefs/store.h"

void player_name::on_start() {
  if (txt) txt->text = prefs::get_string("username", "");
}

ENGINE_REFLECT(player_name) {
  t.field("txt", &player_name::txt);
}
