// The cross-promotion list parser on arbitrary text: every entry it keeps has a picture
// name, so no list can name a file outside the pictures folder or one the game keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/redirection_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& e :
       online::parse_redirection_list(text, "https://img.example/images/", "https://store.example")) {
    std::string name = online::last_segment(e.imageUrls);
    if (!online::is_picture_name(name) || e.imageUrls != "https://img.example/images/" + name) std::abort();
  }
  std::string cached = online::cached_form(text);
  if (cached.size() > size) std::abort();
  return 0;
}
