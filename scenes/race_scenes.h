#pragma once
#include "platform/engine/world.h"

namespace scenes {

// The race scenes: the three garage cities (five levels each, chosen by the garage), the two
// classic chapters (five levels each, chosen by the classic menu) and the Winter and Desert
// courses.
void build_london(engine::World& w);
void build_shanghai(engine::World& w);
void build_capetown(engine::World& w);
void build_chapter1(engine::World& w);
void build_chapter2(engine::World& w);
void build_winter(engine::World& w);
void build_desert(engine::World& w);

}  // namespace scenes
