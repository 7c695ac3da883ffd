#pragma once
// Reads back the PNG files the game writes (8-bit RGBA, any filters), checking every CRC.
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace window_test {

std::optional<render::Image> decode_png(const std::vector<std::uint8_t>& bytes, std::string* error);
std::optional<render::Image> read_png(const std::string& path, std::string* error);

}  // namespace window_test
