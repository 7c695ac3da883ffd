#pragma once
#include "platform/engine/world.h"

namespace scenes {

// The classic chapters' race scenes: five levels each, chosen by the stored level.
void build_chapter1(engine::World& w);

}  // namespace scenes
