/*
 * Turns the text of a value into a Literal and, when no kind is asked for, into an engine value.
 * parse_literal tries the forms from strictest to loosest and falls back to plain text, so an
 * unknown form is not an error. Both number parsers pass through looks_decimal before from_chars.
 * The written text travels along in the Literal because literal_value reads it again to keep whole
 * numbers exact.
 */
#include "platform/console/literal.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/console/lexer.h"

namespace console {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Checks the shape first so that from_chars never sees what it would read differently.
bool looks_decimal(std::string_view s, bool& integral) {
  std::size_t k = 0, n = s.size();
  if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
  std::size_t int_digits = 0, frac_digits = 0;
  while (k < n && is_digit(s[k])) ++k, ++int_digits;
  // A dot or an exponent makes the number non-integral even when its value is whole: `5.` and
  // `1e3` are both real.
  integral = true;
  if (k < n && s[k] == '.') {
    integral = false;
    ++k;
    while (k < n && is_digit(s[k])) ++k, ++frac_digits;
  }
  // One digit on either side of the dot is enough: `.5` and `5.` pass, `.` and `-` do not.
  if (int_digits + frac_digits == 0) return false;
  if (k < n && (s[k] == 'e' || s[k] == 'E')) {
    integral = false;
    ++k;
    if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
    std::size_t exp_digits = 0;
    while (k < n && is_digit(s[k])) ++k, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return k == n;
}

// from_chars does not accept a leading plus. The shape check has run by then, so `+-5` cannot slip
// through as -5.
std::string_view without_plus(std::string_view s) {
  return !s.empty() && s[0] == '+' ? s.substr(1) : s;
}

}  // namespace

std::optional<double> parse_number(std::string_view s) {
  bool integral;
  if (!looks_decimal(s, integral)) return std::nullopt;
  s = without_plus(s);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // A number too large for a double, such as `1e999`, gives null here, and parse_literal then
  // keeps it as text.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<std::int64_t> parse_integer(std::string_view s) {
  bool integral;
  if (!looks_decimal(s, integral) || !integral) return std::nullopt;
  s = without_plus(s);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Converting a double outside the float range is undefined in C++, so the limits are tested before
// the cast.
float to_float(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

Literal parse_literal(std::string_view s) {
  Literal lit;
  lit.text = std::string(s);
  if (s.empty()) throw ScriptError("a value is missing");
  // Quoted texts return before the keyword and number tests, so `"true"` and `"5"` stay texts.
  if (s.front() == '"') {
    std::size_t pos = 0;
    lit.text = read_quoted(s, pos);
    if (pos != s.size())
      throw ScriptError("unexpected text after a closing quote: " + std::string(s.substr(pos)));
    lit.quoted = true;
    return lit;
  }
  if (s == "true" || s == "false") {
    lit.kind = Literal::Kind::boolean;
    lit.boolean = s == "true";
    return lit;
  }
  if (s == "absent") {
    lit.kind = Literal::Kind::absent;
    return lit;
  }
  if (auto d = parse_number(s)) {
    lit.kind = Literal::Kind::number;
    lit.number = *d;
    return lit;
  }
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    auto pieces = split_outside_quotes(s.substr(1, s.size() - 2), ',');
    std::vector<double> parts;
    for (auto p : pieces) {
      auto d = parse_number(p);
      if (!d) break;
      parts.push_back(*d);
    }
    // The size comparison shows whether the loop stopped early. `(1, 2, 3)` is a vector, but `(1,
    // b)` and `(1)` fall through and stay text, brackets included.
    if (parts.size() == pieces.size() && parts.size() >= 2 && parts.size() <= 4) {
      lit.kind = Literal::Kind::vector;
      lit.parts = std::move(parts);
      return lit;
    }
  }
  if (s.front() == '@') lit.reference = true;
  return lit;
}

engine::Value literal_value(const Literal& lit) {
  using engine::Value;
  switch (lit.kind) {
    case Literal::Kind::number:
      // The text is parsed again because a double cannot hold every 64-bit integer:
      // 9007199254740993 would come out one lower. Whole numbers beyond 64 bits fall back to the
      // double.
      if (auto i = parse_integer(lit.text)) return Value::integer(*i);
      return Value::real64(lit.number);
    case Literal::Kind::boolean:
      return Value::boolean(lit.boolean);
    case Literal::Kind::absent:
      return Value::absent();
    case Literal::Kind::text:
      return Value::text(lit.text);
    case Literal::Kind::vector: {
      const auto& p = lit.parts;
      if (p.size() == 2) return Value::vec2(engine::Vec2(to_float(p[0]), to_float(p[1])));
      if (p.size() == 3) return Value::vec3(engine::Vec3(to_float(p[0]), to_float(p[1]), to_float(p[2])));
      // parse_literal lets through 2 to 4 parts, so four are left here.
      return Value::color(engine::Color{to_float(p[0]), to_float(p[1]), to_float(p[2]), to_float(p[3])});
    }
  }
  return Value::absent();
}

}  // namespace console
