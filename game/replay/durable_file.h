#pragma once
// Files the player keeps: written whole or not at all, readable by the player alone.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace replay {

// Makes the folder (readable by the owner only when it is new).
bool make_private_folder(const std::filesystem::path& folder, std::string* error);

// Writes `bytes` to a new file beside `path` (mode 0600), flushes it to the disk and renames it
// over `path`, so a crash or a full disk leaves the old file or the new one, never half of one.
bool write_durably(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// The whole file, or nothing (with the reason) when it cannot be read or is larger than
// `max_bytes`.
std::optional<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes,
                                     std::string* error);

}  // namespace replay
