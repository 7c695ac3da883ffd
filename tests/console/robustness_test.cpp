// No script input crashes the console: lines stitched together from the language's own
// pieces, broken in every way, end in a status and a message (the sanitizer builds check
// that nothing undefined happens on the way).
#include <random>

#include "tests/console/fixture.h"

namespace console_test {
namespace {

TEST_F(ConsoleTest, ArbitraryLinesEndInAStatusNeverACrash) {
  // Numbers stay small so that no line runs a billion frames.
  const std::vector<std::string> pieces = {
      "scene",      "dt",
      "frames",     "wait",
      "call",       "set",
      "press",      "key",
      "pointer",    "setpref",
      "delpref",    "clock",
      "network",    "print",
      "expect",     "members",
      "slide",      "type",
      "text",       "screen",
      "app",        "count",
      "log",        "objects",
      "pref",       "TestProbe",
      "Canvas",     "Canvas/",
      "Panel",      "Slot#1",
      "#",          "#99999999999999999999",
      ".",          "..",
      "/",          ":",
      ":Button",    "[",
      "]",          "[0]",
      "[-1]",       "[99999999999999999999]",
      "(",          ")",
      "()",         ",",
      "\"",         "\"a b\"",
      "\"\\\"\"",   "\\",
      "@",          "@Canvas",
      "==",         "!=",
      "<",          "<=",
      ">",          ">=",
      "~=",         "=",
      "absent",     "true",
      "false",      "0",
      "1",          "-1",
      "0.5",        "1e308",
      "-0",         "nan",
      "inf",        "(1, 2, 3)",
      "(1,",        ".coins",
      ".laps",      ".points",
      ".target",    ".nothing",
      ".AddCoins",  ".Aim",
      ".SetActive", "(@Canvas)",
      "(1)",        "(\"x\")",
      "down",       "up",
      "on",         "off",
      "pause",      "resume",
      "int",        "float",
      "string",     "Garage",
      "Track",      "2030-01-02 03:04:05",
      " ",          "\t",
      "TestTwin",   "TestGhost.haunts",
      "TestLonely", "Manager/\"All Audio Sources\"",
      "\xff\xfe",   std::string(1, '\0'),
  };
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(1, 8), glue(0, 3);
  int statuses[3] = {0, 0, 0};
  for (int line = 1; line <= 4000; ++line) {
    std::string text;
    for (std::size_t k = length(rng); k > 0; --k) {
      text += pieces[pick(rng)];
      if (glue(rng) == 0) text += ' ';
    }
    int status = console.run_line(text, line);
    ASSERT_GE(status, 0) << text;
    ASSERT_LE(status, 2) << text;
    ++statuses[status];
  }
  // The mix reaches both good lines and broken ones.
  EXPECT_GT(statuses[0], 0);
  EXPECT_GT(statuses[2], 0);
}

}  // namespace
}  // namespace console_test
