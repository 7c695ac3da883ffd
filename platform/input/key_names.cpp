#include "platform/input/key_names.h"

#include <SDL.h>

#include <cctype>

namespace input {

std::string key_name(int sdl_keycode) {
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdl_keycode));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool is_key_name(std::string_view name) {
  if (name.empty()) return false;
  // SDL's look-up ignores case and takes any single character; the way back gives the one
  // spelling the window uses.
  SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  return key != SDLK_UNKNOWN && key_name(key) == name;
}

}  // namespace input
