#include "scenes/menu_scenes.h"

namespace scenes {

void build_classic_menu(engine::World&) {}

}  // namespace scenes
