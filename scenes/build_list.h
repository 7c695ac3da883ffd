#pragma once
#include "platform/engine/scene_list.h"

namespace scenes {

// Registers every scene of the game at its build index.
void add_build_list(engine::SceneList& list);

}  // namespace scenes
