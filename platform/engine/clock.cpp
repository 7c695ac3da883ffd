/*
 * Converts between calendar fields and seconds since 1970, checks and prints the fixed date text,
 * and supplies the current local time. The conversions go through a day count whose years start in
 * March, so the leap day falls at the end of a year. The clock's value is local calendar time put
 * through this same arithmetic, not a UTC timestamp, so from_seconds gives the local fields back.
 * Once set, the stored value replaces the system clock until it is unset.
 */
#include "platform/engine/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), valid for any year.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted by 399 to round down;
  // yoe then stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months count from March as 0, and 153 days per five months gives their starts: April is (153 +
  // 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On an era's last day, doe 146096,
  // they give 146096 - 100 + 4 - 1 = 145999, so year 399; without the last term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool is_leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::int64_t to_seconds(const DateTime& dt) {
  return days_from_civil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day)) * 86400 +
         dt.hour * 3600 + dt.minute * 60 + dt.second;
}

DateTime from_seconds(std::int64_t s) {
  // Rounds down for negative input so that rest stays within 0 to 86399: -1 becomes day -1 at
  // 23:59:59.
  std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  std::int64_t rest = s - days * 86400;
  DateTime dt;
  civil_from_days(days, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(rest / 3600);
  dt.minute = static_cast<int>(rest % 3600 / 60);
  dt.second = static_cast<int>(rest % 60);
  return dt;
}

std::optional<DateTime> parse_datetime(std::string_view text) {
  // The exact length makes the fixed positions read below valid.
  if (text.size() != 19) return std::nullopt;
  auto digits = [&](std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t k = at; k < at + n; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      out = out * 10 + (text[k] - '0');
    }
    return true;
  };
  DateTime dt;
  if (!digits(0, 4, dt.year) || text[4] != '-' || !digits(5, 2, dt.month) || text[7] != '-' ||
      !digits(8, 2, dt.day) || text[10] != ' ' || !digits(11, 2, dt.hour) || text[13] != ':' ||
      !digits(14, 2, dt.minute) || text[16] != ':' || !digits(17, 2, dt.second))
    return std::nullopt;
  // The month is checked first because days_in_month indexes its table with it.
  if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > days_in_month(dt.year, dt.month) ||
      dt.hour > 23 || dt.minute > 59 || dt.second > 59)
    return std::nullopt;
  return dt;
}

std::string format_datetime(const DateTime& dt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                dt.minute, dt.second);
  return buf;
}

double Clock::now() const {
  if (set_) return value_;
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
              local.tm_hour,        local.tm_min,     local.tm_sec};
  auto frac = std::chrono::duration<double>(now.time_since_epoch()).count();
  frac -= static_cast<double>(static_cast<std::int64_t>(frac));
  return static_cast<double>(to_seconds(dt)) + frac;
}

DateTime Clock::now_datetime() const {
  return from_seconds(static_cast<std::int64_t>(std::floor(now() + 1e-6)));
}

void Clock::set(const DateTime& dt) {
  set_ = true;
  value_ = static_cast<double>(to_seconds(dt));
}

}  // namespace engine
