#pragma once
#include "platform/engine/world.h"

namespace scenes {

// The start-up scene, the garage and the classic menu.
void build_splash(engine::World& w);
void build_garage(engine::World& w);
void build_classic_menu(engine::World& w);

}  // namespace scenes
