#include "game/classic_menu/Main_menu.h"

#include "platform/engine/reflect.h"

ENGINE_REFLECT(Main_menu) {
  t.static_field("state", &Main_menu::state)
      .static_field("sound_value", &Main_menu::sound_value)
      .static_field("music_value", &Main_menu::music_value);
}
