#include "scenes/menu_scenes.h"

namespace scenes {

void build_garage(engine::World&) {}

}  // namespace scenes
