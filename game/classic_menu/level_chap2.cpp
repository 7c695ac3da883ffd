/*
 * Registers the static ch2_level with reflection under its own name.
 */
#include "game/classic_menu/level_chap2.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(level_chap2) {
  t.static_field("ch2_level", &level_chap2::ch2_level);
}
