#pragma once
// The device's local date and time. Until a test or the console sets it, it reads the real
// local time; once set, it advances with the unscaled frame time, so scripted runs are
// repeatable.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone involved).
std::int64_t to_seconds(const DateTime& dt);
DateTime from_seconds(std::int64_t seconds);
// "YYYY-MM-DD HH:MM:SS"; null for anything else, including impossible dates.
std::optional<DateTime> parse_datetime(std::string_view text);
std::string format_datetime(const DateTime& dt);

class Clock {
 public:
  // Local seconds since 1970, with the fraction of the current second.
  double now() const;
  // Whole seconds; a sum of frame times a hair short of a second still counts as that second.
  DateTime now_datetime() const;
  void set(const DateTime& dt);
  void unset() { set_ = false; }
  bool is_set() const { return set_; }
  void advance(double unscaled_seconds) {
    if (set_) value_ += unscaled_seconds;
  }

 private:
  bool set_ = false;
  double value_ = 0;
};

}  // namespace engine
