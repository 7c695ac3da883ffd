#include "platform/ui/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, Patterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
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
  EXPECT_EQ(ui::format_decimal(-12345), "-12345");
}

}  // namespace
