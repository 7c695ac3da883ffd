/*
 * Registers the static ch1_level with reflection under its own name.
 */
#include "game/classic_menu/level_chap1.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(level_chap1) {
  t.static_field("ch1_level", &level_chap1::ch1_level);
}
