#pragma once
// PNG files for screenshots: 8-bit RGBA, one IDAT, compressed with zlib.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace render {

std::vector<std::uint8_t> encode_png(const Image& image);
// False when the file cannot be written.
bool write_png(const std::string& path, const Image& image);

}  // namespace render
