/*
 * Tables of inputs and expected texts pin down how numbers and clock times are written: integers
 * grouped or zero-padded by a pattern, a clock from a span in seconds, and a clock from separate
 * fields. The two clocks treat fractions differently: the span drops them, while the fields are
 * rounded first and then carried.
 */
#include "platform/ui/number_format.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

TEST(NumberFormat, Patterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  // Halves round away from zero, so 2.5 gives "03" and -2.5 gives "-03". Zero under "##" is an
  // empty text, and -0.2 rounds to zero and loses its sign.
  const Case cases[] = {
      {0, "##,###", ""},
      {999, "##,###", "999"},
      {1000, "##,###", "1,000"},
      {1234567, "##,###", "1,234,567"},
      {-25000, "##,###", "-25,000"},
      {5, "00", "05"},
      {0, "00", "00"},
      {123, "00", "123"},
      {7, "000", "007"},
      {2.5, "00", "03"},
      {-2.5, "00", "-03"},
      {9.4, "00", "09"},
      {0, "##", ""},
      {42, "##", "42"},
      {-0.2, "00", "00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui::format_number(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, ClockOfATimeSpan) {
  EXPECT_EQ(ui::format_hh_mm_ss(0), "00:00:00");
  EXPECT_EQ(ui::format_hh_mm_ss(3661.9), "01:01:01");
  EXPECT_EQ(ui::format_hh_mm_ss(86400 + 7200), "02:00:00");  // whole days are not shown
  EXPECT_EQ(ui::format_hh_mm_ss(-59), "00:00:59");
  EXPECT_EQ(ui::format_hh_mm_ss(86399.9), "23:59:59");  // fractions are cut: never ":60"
  EXPECT_EQ(ui::format_decimal(-12345), "-12345");
}

TEST(NumberFormat, ClockFieldsThatWouldReadSixtyCarryIntoTheFieldAbove) {
  struct Case {
    std::initializer_list<double> fields;
    const char* expected;
  };
  // Carries run from the last field upward: in {13, 59, 60} the seconds become 00, which lifts the
  // minutes to 60, so they become 00 too and the hours 14.
  const Case cases[] = {
      {{0, 60}, "01:00"},
      {{0, 59.7}, "01:00"},  // rounds to 60 first
      {{0, 59.4}, "00:59"},
      {{2, 5}, "02:05"},
      {{13, 59, 60}, "14:00:00"},
      {{13, 60, 0}, "14:00:00"},
      {{13, 60, 12}, "14:00:12"},
      {{0, 59, 59.6}, "01:00:00"},  // a carry that makes the minutes 60 carries on
      {{99, 60}, "100:00"},         // the first field has no limit
      {{0, 0, 0}, "00:00:00"},
      {{0, 0, -0.2}, "00:00:00"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (double v : c.fields) shown += std::to_string(v) + " ";
    EXPECT_EQ(ui::format_clock(c.fields), c.expected) << shown;
  }
}

}  // namespace
