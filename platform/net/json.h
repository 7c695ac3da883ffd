#pragma once
// Mapping a JSON text onto a record. A record type says how it is read with a
// `from_json(const nlohmann::json&, T&)` function beside it (members by their exact names; an
// absent or mistyped member throws, which fails the mapping).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Deeper nesting than any answer this game reads is refused before parsing.
inline constexpr int kMaxJsonDepth = 64;

// Whether the nesting of arrays and objects in `text` stays within `limit` (strings skipped).
bool json_depth_within(std::string_view text, int limit = kMaxJsonDepth);

template <class T>
std::optional<T> from_json(std::string_view text, std::string* error = nullptr) {
  if (!json_depth_within(text)) {
    if (error) *error = "JSON nested too deeply";
    return std::nullopt;
  }
  try {
    auto j = nlohmann::json::parse(text.begin(), text.end());
    return j.template get<T>();
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace net
