#pragma once
// The garage's part of every race scene: restoring the bought handling, paint, rim and engine
// power onto the player's car shortly after the scene starts.
#include "scenes/kit.h"

namespace scenes {

void add_garage_customization(World& w);

}  // namespace scenes
