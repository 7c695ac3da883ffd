#pragma once
// `members REF`: what a reference leads on to, one `name: kind` line each, so scripts can be
// written against what exists.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/world.h"

namespace console {

std::vector<std::string> member_lines(engine::World& world, std::string_view ref);

}  // namespace console
