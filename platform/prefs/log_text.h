#pragma once
// Text from a store file or from a caller, made safe to put in a single log line.
#include <string>
#include <string_view>

namespace prefs {

// A key in quotes, control characters escaped, cut short if long: keys can be any bytes, and a
// key found in a damaged file can be anything at all.
std::string quoted_key(std::string_view key);

// A message that may run over several lines (SQLite's integrity reports do), on one line.
std::string one_line(std::string_view text);

}  // namespace prefs
