#pragma once
// The cross-promotion's redirection list: plain text, entries separated by "|", the three
// fields of an entry (game name, store identifier or address, picture file name) by ",", with
// no quoting. An entry of any other shape is skipped, and so is one whose picture name is not
// a picture name (below), since that name becomes a file on the device.
#include <string>
#include <string_view>
#include <vector>

#include "game/online/PromoFile.h"

namespace online {

// A letter or digit, then letters, digits, '.', '_' and '-', ending in ".png", ".jpg" or ".jpeg"
// (any case), at most 64 characters, never "..". None of the game's own files (the store, its
// journal, the bundles, their temporaries) ends so, and the name cannot leave its folder.
bool is_picture_name(std::string_view name);

// `image_base` is prepended to each picture name; with several entries the second field is a
// package identifier appended to `store_details` + "/store/apps/details?id=", with one entry
// it is the complete store address.
std::vector<PromoFile> parse_redirection_list(std::string_view text, std::string_view image_base,
                                              std::string_view store_details);

// The stored copy as the load sequence compares it: trimmed, with every two-character "/r"
// and "/n" removed.
std::string cached_form(std::string_view text);

// The last "/"-separated segment of an address.
std::string last_segment(std::string_view address);

}  // namespace online
