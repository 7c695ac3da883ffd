#include "scenes/menu_scenes.h"

namespace scenes {

void build_splash(engine::World&) {}

}  // namespace scenes
