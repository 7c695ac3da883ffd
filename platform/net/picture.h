#pragma once
// Pictures from the network: decoded from PNG or JPEG (the format read from the magic bytes,
// never from a name), with the size checked before any pixel memory is taken, and written
// back as PNG. Everything that does not decode cleanly, including a truncated file, is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::uint64_t kMaxPicturePixels = 16u << 20;
inline constexpr std::size_t kMaxPictureBytes = 16u << 20;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
};

enum class PictureFormat { unknown, png, jpeg };

PictureFormat sniff_picture(std::string_view bytes);
std::optional<Picture> decode_picture(std::string_view bytes, std::string* error = nullptr);
std::optional<std::string> encode_png(const Picture& picture, std::string* error = nullptr);

}  // namespace net
