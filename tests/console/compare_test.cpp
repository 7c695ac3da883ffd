// What `expect` holds to: the actual value's kind decides how VALUE is read.
#include "tests/console/fixture.h"

namespace console_test {
namespace {

TEST_F(ConsoleTest, ExpectComparesByTheActualValuesKind) {
  struct Case {
    std::string_view line;  // after `expect `
    int status;
  };
  // The fixture's probe: coins 5, speed 0.5f, distance 12.25, boosted false, label "005",
  // spot (1, 2.5, -3), size (4, 8), tint (1, 0.5, 0.25, 1), mode idle.
  const Case cases[] = {
      // Text compares with VALUE literally.
      {"TestProbe.label == \"005\"", 0},
      {"TestProbe.label == 005", 0},
      {"TestProbe.label == 5", 1},
      {"TestProbe.label != 5", 0},
      {"TestProbe.label < 1", 0},
      {"TestProbe.label ~= 5", 1},
      {"Canvas/Slot#1.text == slot 1", 0},
      {"Canvas/Slot#1.text == \"slot 1\"", 0},
      // Numbers as numbers, whatever their spelling.
      {"TestProbe.coins == 5", 0},
      {"TestProbe.coins == 5.0", 0},
      {"TestProbe.coins == 005", 0},
      {"TestProbe.coins != 5", 1},
      {"TestProbe.coins < 6", 0},
      {"TestProbe.coins <= 5", 0},
      {"TestProbe.coins > 5", 1},
      {"TestProbe.coins >= 5", 0},
      {"TestProbe.coins ~= 5.0009", 0},
      {"TestProbe.coins ~= 4.999", 0},
      {"TestProbe.coins ~= 5.002", 1},
      {"TestProbe.coins == five", 1},
      {"TestProbe.coins == true", 1},
      {"TestProbe.speed == 0.5", 0},
      {"TestProbe.distance == 12.25", 0},
      {"TestProbe.distance > 12.2", 0},
      // Bools only with true and false.
      {"TestProbe.boosted == false", 0},
      {"TestProbe.boosted != true", 0},
      {"TestProbe.boosted == 0", 1},
      {"TestProbe.boosted == \"false\"", 1},
      {"TestProbe.boosted != 0", 1},
      {"TestProbe.boosted < true", 1},
      // Absent.
      {"TestProbe.nothing == absent", 0},
      {"TestProbe.nothing != absent", 1},
      {"TestProbe.nothing < absent", 1},
      {"TestProbe.nothing == 0", 1},
      {"TestProbe.nothing != 0", 0},
      {"TestProbe.coins == absent", 1},
      {"TestProbe.coins != absent", 0},
      {"TestProbe.coins > absent", 1},
      // Vectors and colours: as printed for ==, component by component for ~=.
      {"TestProbe.spot == (1, 2.5, -3)", 0},
      {"TestProbe.spot == (1.0, 2.50, -3)", 0},
      {"TestProbe.spot != (1, 2.5, 3)", 0},
      {"TestProbe.spot ~= (1.0004, 2.4996, -3)", 0},
      {"TestProbe.spot ~= (1.01, 2.5, -3)", 1},
      {"TestProbe.spot ~= (1, 2.5)", 1},
      {"TestProbe.spot < (9, 9, 9)", 1},
      {"TestProbe.size == (4, 8)", 0},
      {"TestProbe.tint == (1, 0.5, 0.25, 1)", 0},
      {"TestProbe.tint ~= (1, 0.5, 0.2505, 1)", 0},
      {"TestProbe.tint ~= (1, 0.5, 0.25)", 1},
      // Enums by name, or by value when given a number.
      {"TestProbe.mode == idle", 0},
      {"TestProbe.mode == racing", 1},
      {"TestProbe.mode == 0", 0},
      {"TestProbe.mode < 2", 0},
      // Objects, components and lists as printed.
      {"TestProbe.target == Canvas/Panel", 0},
      {"TestProbe.button == Canvas/Panel/Play:Button", 0},
      {"TestProbe.laps == [1, 2, 3]", 0},
      {"TestProbe.laps.count == 3", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run("expect " + std::string(c.line)), c.status) << c.line << "\n" << out();
  }
}

TEST_F(ConsoleTest, FloatFieldsCompareWithVALUERoundedToAFloat) {
  // 0.1 is not 0.1f; without the rounding, an exact == on a float field could never hold.
  probe().speed = 0.1f;
  probe().distance = 0.1f;
  EXPECT_EQ(run("expect TestProbe.speed == 0.1"), console::kPassed) << out();
  EXPECT_EQ(run("expect TestProbe.speed <= 0.1"), console::kPassed) << out();
  EXPECT_EQ(run("expect TestProbe.speed >= 0.1"), console::kPassed) << out();
  // A double field keeps its own precision.
  EXPECT_EQ(run("expect TestProbe.distance == 0.1"), console::kExpectFailed) << out();
  probe().speed = 1e30f;
  EXPECT_EQ(run("expect TestProbe.speed < 1e300"), console::kPassed) << out();
}

TEST_F(ConsoleTest, AFailedExpectNamesExpressionExpectedAndActual) {
  struct Case {
    std::string_view line, message;
  };
  const Case cases[] = {
      {"expect TestProbe.coins == 6",
       "test.crs:1: expect failed: TestProbe.coins == 6: expected 6, actual 5\n"},
      {"expect   TestProbe.coins>=6  ",
       "test.crs:1: expect failed: TestProbe.coins >= 6: expected >= 6, actual 5\n"},
      {"expect TestProbe.label == 5",
       "test.crs:1: expect failed: TestProbe.label == 5: expected 5, actual 005\n"},
      {"expect TestProbe.boosted == 0",
       "test.crs:1: expect failed: TestProbe.boosted == 0: expected 0, actual false (a bool compares only "
       "with true "
       "and false)\n"},
      {"expect TestProbe.nothing != absent",
       "test.crs:1: expect failed: TestProbe.nothing != absent: expected != absent, actual absent\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), console::kExpectFailed);
    EXPECT_EQ(out(), c.message);
  }
}

}  // namespace
}  // namespace console_test
