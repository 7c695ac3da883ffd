#pragma once
// The number formats the interface shows:
//   "##,###"  whole number, thousands grouped, zero as empty text (prices)
//   "00", "000"  at least that many digits (timers, the race coin counter)
//   "##"      whole number, zero as empty text
//   plain decimal (balances)
//   "hh\:mm\:ss"  the hours, minutes and seconds of a time span (days are not shown)
#include <string>
#include <string_view>

namespace ui {

// Formats a number with a pattern of '0', '#' and ',' characters; the value is rounded to a
// whole number, halves away from zero. Unknown characters are copied as they stand.
std::string format_number(double value, std::string_view pattern);
std::string format_decimal(long long value);
// The time span's hours (0 to 23), minutes and seconds, two digits each; the sign and whole
// days are dropped, fractions of a second are cut.
std::string format_hh_mm_ss(double seconds);

}  // namespace ui
