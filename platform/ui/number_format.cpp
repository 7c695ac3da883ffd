#include "platform/ui/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ui {

std::string format_number(double value, std::string_view pattern) {
  int zeros = 0;
  bool grouped = false;
  std::size_t first = pattern.find_first_of("0#"), last = pattern.find_last_of("0#");
  for (char c : pattern) {
    if (c == '0') ++zeros;
    if (c == ',') grouped = true;
  }
  if (std::isnan(value)) value = 0;
  double rounded = std::round(std::fabs(value));
  // Beyond 2^63 the digits would not fit; such values never come from the game's counters.
  if (rounded > 9.2e18) rounded = 9.2e18;
  std::uint64_t n = static_cast<std::uint64_t>(rounded);
  std::string digits = n == 0 ? (zeros > 0 ? "0" : "") : std::to_string(n);
  while (static_cast<int>(digits.size()) < zeros) digits.insert(digits.begin(), '0');
  if (grouped) {
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
      digits.insert(static_cast<std::size_t>(at), ",");
  }
  std::string out;
  if (value < 0 && n != 0) out += '-';
  if (first == std::string_view::npos) return std::string(pattern);
  out = std::string(pattern.substr(0, first)) + out + digits + std::string(pattern.substr(last + 1));
  return out;
}

std::string format_decimal(long long value) {
  return std::to_string(value);
}

std::string format_clock(std::initializer_list<double> fields) {
  // Rounded first, as each field would be shown on its own; then carried from the seconds up.
  std::vector<double> shown;
  for (double v : fields) shown.push_back(std::isnan(v) ? 0 : std::round(v));
  for (std::size_t i = shown.size(); i-- > 1;) {
    if (!(shown[i] >= 60) || !std::isfinite(shown[i])) continue;
    double carry = std::floor(shown[i] / 60);
    shown[i] -= carry * 60;
    shown[i - 1] += carry;
  }
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) out += ':';
    out += format_number(shown[i], "00");
  }
  return out;
}

std::string format_hh_mm_ss(double seconds) {
  if (std::isnan(seconds)) seconds = 0;
  double s = std::fabs(seconds);
  if (s > 9.2e18) s = 0;
  auto whole = static_cast<std::uint64_t>(s);
  // Whole seconds split into their fields never reach 60; the shared clock text joins them.
  return format_clock({static_cast<double>(whole / 3600 % 24), static_cast<double>(whole / 60 % 60),
                       static_cast<double>(whole % 60)});
}

}  // namespace ui
