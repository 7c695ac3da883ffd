#pragma once
// Keys by name, as the world's input holds them: SDL's names in lower case.
#include <string>
#include <string_view>

namespace input {

// "a", "1", "space", "escape", "left", "f1", "left shift"; empty for keys without a name.
std::string key_name(int sdl_keycode);
// Whether a key of the keyboard has this name (in lower case), so that a window could send it.
bool is_key_name(std::string_view name);

}  // namespace input
