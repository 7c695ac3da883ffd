#pragma once
// The VALUE of `expect` and `set`: a number, true, false, absent, a "quoted text", a vector
// `(x, y, z)`, or else the bare text to the end of the line. The text as written is kept
// beside the parsed form, because text fields compare with it literally ("005" is not 5).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/value.h"

namespace console {

struct Literal {
  enum class Kind { number, boolean, absent, text, vector };
  Kind kind = Kind::text;
  double number = 0;
  bool boolean = false;
  std::vector<double> parts;  // a vector's components, 2 to 4 of them
  std::string text;           // a quoted text's content, or the value as written
  bool quoted = false;
  bool reference = false;  // `@REF`, only where a value may name an object (set)
};

// A decimal number: optional sign, digits with an optional fraction, optional exponent.
// Nothing else (no inf, nan or hexadecimal), so that such words stay texts.
std::optional<double> parse_number(std::string_view s);
// Whole numbers only, within 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view s);

// `s` is trimmed; fails only for a broken quoted text or an empty value.
Literal parse_literal(std::string_view s);

// The closest 32-bit float, saturating to infinity rather than overflowing.
float to_float(double d);

// The value a literal stands for when nothing says which kind is wanted.
engine::Value literal_value(const Literal& lit);

}  // namespace console
