#pragma once
// The number formats the interface shows:
//   "##,###"  whole number, thousands grouped, zero as empty text (prices)
//   "00", "000"  at least that many digits (timers, the race coin counter)
//   "##"      whole number, zero as empty text
//   plain decimal (balances)
//   "hh\:mm\:ss"  the hours, minutes and seconds of a time span (days are not shown)
#include <initializer_list>
#include <string>
#include <string_view>

namespace ui {

// Formats a number with a pattern of '0', '#' and ',' characters; the value is rounded to a
// whole number, halves away from zero. Unknown characters are copied as they stand.
std::string format_number(double value, std::string_view pattern);
std::string format_decimal(long long value);
// A clock reading: the fields from the largest (hours or minutes) down to the seconds, each
// rounded as "00" rounds it and joined with ":". A field below the first that would read 60
// (or more) reads what is left below 60 and carries into the field above, so a countdown that
// restarts its seconds at 60 reads 01:00, not 00:60. Only the text carries; the first field has
// no limit.
std::string format_clock(std::initializer_list<double> fields);
// The time span's hours (0 to 23), minutes and seconds, two digits each; the sign and whole
// days are dropped, fractions of a second are cut.
std::string format_hh_mm_ss(double seconds);

}  // namespace ui
