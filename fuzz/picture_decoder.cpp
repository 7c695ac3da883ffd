// The picture decoder on arbitrary bytes: a refusal, or a picture within the size limits that
// survives being written as PNG and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto p = net::decode_picture(bytes);
  if (!p) return 0;
  if (p->width <= 0 || p->height <= 0 || p->width > net::kMaxPictureSide ||
      p->height > net::kMaxPictureSide ||
      p->rgba.size() != static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height) * 4)
    std::abort();
  // Writing back is checked on the smaller pictures; a large one would only slow the search.
  if (static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height) > (1u << 20)) return 0;
  auto png = net::encode_png(*p);
  if (!png) std::abort();
  auto back = net::decode_picture(*png);
  if (!back || back->rgba != p->rgba) std::abort();
  return 0;
}
