#include "game/classic_menu/Mod_selection.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(Mod_selection) {
  t.static_field("mod", &Mod_selection::mod);
}
