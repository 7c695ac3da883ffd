// How a script ends: its exit status and the message naming the line.
#include "tests/console/fixture.h"

namespace console_test {
namespace {

// Pins down the status and the exact text a script ends with: 0 when all lines pass, 1 for a
// failed expect, 2 for a line that cannot be carried out. A whole script stops at its first line
// that does not pass, while single lines can go on after an error. Messages start with the source
// name and line number.
TEST_F(ConsoleTest, ScriptsEndWithTheirStatusAndALineNumberedMessage) {
  struct Case {
    std::string_view name, script;
    int status;
    std::string_view output;
  };
  // Comments and blank lines count towards the line number. print takes an expression, so a bare 1
  // names an object that is not there and prints absent.
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"comments and blanks", "# a note\n\n   \t\n   # indented note\n", 0, ""},
      {"all expects hold", "expect TestProbe.coins == 5\nexpect scene == Garage\n", 0, ""},
      {"windows line ends", "print 1\r\nexpect TestProbe.coins == 5\r\n", 0, "absent\n"},
      {"first failure stops", "print \"a\"\nexpect TestProbe.coins == 4\nprint \"b\"\n", 1,
       "a\ntest.crs:2: expect failed: TestProbe.coins == 4: expected 4, actual 5\n"},
      {"error stops", "# note\nprint \"a\"\nbogus stuff\nprint \"b\"\n", 2,
       "a\ntest.crs:3: unknown command bogus\n"},
      {"commands are lower case", "Print \"a\"\n", 2, "test.crs:1: unknown command Print\n"},
      {"unterminated quote", "print \"open\n", 2, "test.crs:1: a quoted text has no closing quote\n"},
      {"no operator", "expect TestProbe.coins 5\n", 2,
       "test.crs:1: expect needs EXPR OP VALUE, with OP one of == != < <= > >= ~=\n"},
      {"lone =", "expect TestProbe.coins = 5\n", 2,
       "test.crs:1: expect needs EXPR OP VALUE, with OP one of == != < <= > >= ~=\n"},
      {"no value", "expect TestProbe.coins ==\n", 2, "test.crs:1: expect needs a value after ==\n"},
      {"no expression", "expect == 5\n", 2, "test.crs:1: expect needs an expression before ==\n"},
      {"print nothing", "print\n", 2, "test.crs:1: an expression is missing\n"},
      {"error after failure never reached", "expect TestProbe.coins == 0\nbogus\n", 1,
       "test.crs:1: expect failed: TestProbe.coins == 0: expected 0, actual 5\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.script), c.status) << c.name;
    EXPECT_EQ(out(), c.output) << c.name;
  }
}

TEST_F(ConsoleTest, RunLineNamesTheSourceOfTheLastRun) {
  std::ostringstream sink;
  console::Console fresh(world, sink);
  EXPECT_EQ(fresh.run_line("bogus", 4), console::kScriptError);
  // Before any script has run, the source name is "console".
  EXPECT_EQ(sink.str(), "console:4: unknown command bogus\n");
  EXPECT_EQ(fresh.run_line("   # note", 5), console::kPassed);
  EXPECT_EQ(fresh.run_line("expect TestProbe.coins == 5", 6), console::kPassed);
  std::istringstream script("print 1\n");
  // The status does not matter here; the run is made so that its name replaces the earlier one.
  fresh.run(script, "menu.crs");
  EXPECT_EQ(fresh.run_line("nope", 9), console::kScriptError);
  // The sink still holds the output of the earlier calls, hence a search instead of a full
  // comparison.
  EXPECT_NE(sink.str().find("menu.crs:9: unknown command nope\n"), std::string::npos) << sink.str();
}

TEST_F(ConsoleTest, TheConsoleKeepsGoingAfterAnErrorWhenDrivenLineByLine) {
  EXPECT_EQ(console.run_line("frames x", 1), console::kScriptError);
  EXPECT_EQ(console.run_line("frames 2", 2), console::kPassed);
  // Both frames come from the second line; the refused one ran none.
  EXPECT_EQ(probe().frames_seen, 2);
}

}  // namespace
}  // namespace console_test
