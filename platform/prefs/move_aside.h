#pragma once
// Moves a damaged store file, with its journal files, to an unused timestamped name beside it,
// so that the user keeps it and a new store can start at the original path.
#include <filesystem>
#include <optional>
#include <string>

namespace prefs {

// Returns the new path of the file, or nullopt with *error saying why it could not be moved.
std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string* error);

}  // namespace prefs
