// Looking at the game: print, the log, counts and members.
#include "platform/engine/log.h"
#include "tests/console/fixture.h"

namespace console_test {
namespace {

TEST_F(ConsoleTest, PrintShowsEachKindOfValue) {
  struct Case {
    std::string_view expr, printed;
  };
  // The expected texts follow from build_garage(). "TestProbe" means the one on Manager because
  // Spare, which also has one, is inactive. Slot#1 counts from zero and so is the second of three
  // slots, and the quotes in "Odd.Name" keep its dot from being read as a member access.
  const Case cases[] = {
      {"TestProbe.coins", "5"},
      {"TestProbe.speed", "0.5"},
      {"TestProbe.distance", "12.25"},
      {"TestProbe.boosted", "false"},
      {"TestProbe.label", "005"},
      {"TestProbe.spot", "(1, 2.5, -3)"},
      {"TestProbe.size", "(4, 8)"},
      {"TestProbe.tint", "(1, 0.5, 0.25, 1)"},
      {"TestProbe.mode", "idle"},
      {"TestProbe.laps", "[1, 2, 3]"},
      {"TestProbe.pressed", "[]"},
      {"TestProbe.points",
       "[{Position: (0, 0, 0), Lap: 1}, {Position: (10, 0, 5), Lap: 1}, "
       "{Position: (20, 1, 10), Lap: 2}]"},
      {"TestProbe.target", "Canvas/Panel"},
      {"TestProbe", "Manager:TestProbe"},
      {"TestProbe.nothing", "absent"},
      {"Manager/\"All Audio Sources\"", "Manager/\"All Audio Sources\""},
      {"Canvas/Panel/Play.onClick", "[TestProbe.clicks_heard]"},
      {"Canvas/Slot#1:Label", "Canvas/Slot#1:Label"},
      {"\"Odd.Name\"", "Odd.Name"},
      {"timescale", "1"},
      {"scene", "Garage"},
      {"sceneindex", "0"},
      {"count objects Car", "2"},
      {"count objects \"All Audio Sources\"", "1"},
      {"count objects Nothing", "0"},
  };
  for (const auto& c : cases) {
    auto got = print(c.expr);
    EXPECT_EQ(got.status, console::kPassed) << c.expr << ": " << got.text;
    EXPECT_EQ(got.text, c.printed) << c.expr;
  }
}

TEST_F(ConsoleTest, NegativeZeroAndLongFractionsPrintCleanly) {
  // At six decimals -0.0000001 rounds to zero, and it must then lose its sign just as a true -0.0f
  // does. One third prints as 0.333333.
  probe().spot = {-0.0f, 1.0f / 3.0f, -0.0000001f};
  probe().speed = -0.0f;
  EXPECT_EQ(print("TestProbe.spot").text, "(0, 0.333333, 0)");
  EXPECT_EQ(print("TestProbe.speed").text, "0");
}

TEST_F(ConsoleTest, PrintLogShowsTheLinesSinceTheLastPrintLog) {
  // Each print log shows only what was logged since the one before: first and second, then third
  // and first, then nothing. Reading the log with expect does not use lines up, so "first" is
  // still printed afterwards. The counts cover lines already printed too, which is why "first" is
  // found twice.
  ASSERT_EQ(run("call TestProbe.Log(\"first\")\n"
                "expect log == first\n"
                "call TestProbe.Log(\"second\")\n"
                "print log\n"
                "call TestProbe.Log(\"third\")\n"
                "call TestProbe.Log(\"first\")\n"
                "expect count log \"first\" == 2\n"
                "expect count log first == 2\n"
                "expect count log \"never\" == 0\n"
                "print log\n"
                "print log\n"
                "expect log == \"\"\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "first\nsecond\nthird\nfirst\n");
}

TEST_F(ConsoleTest, PrintLogSaysHowManyLinesTheLogNoLongerKeeps) {
  for (std::size_t k = 0; k < engine::Log::kRecentLines + 5; ++k) engine::log("line " + std::to_string(k));
  ASSERT_EQ(run("print log"), console::kPassed);
  std::string text = out();
  // Searching with rfind from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(text.rfind("(5 earlier log lines were dropped)\nline 5\n", 0), 0u) << text.substr(0, 80);
  // One newline belongs to each kept line, and the extra one to the notice about dropped lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(engine::Log::kRecentLines) + 1);
}

TEST_F(ConsoleTest, PrintOfAQuotedTextPrintsTheText) {
  // After the C++ escapes are removed, the script still holds \" around quotes, which the console
  // has to unescape itself. An empty text still prints its newline.
  ASSERT_EQ(run("print \"##,### and \\\"quotes\\\"\"\nprint \"\"\n"), console::kPassed) << out();
  EXPECT_EQ(out(), "##,### and \"quotes\"\n\n");
}

TEST_F(ConsoleTest, MembersListsWhatAReferenceLeadsTo) {
  // Runs members on the reference and splits the output into lines. It uses EXPECT because an
  // ASSERT cannot return from a lambda that yields a value.
  auto lines_of = [&](std::string_view ref) {
    EXPECT_EQ(run("members " + std::string(ref)), console::kPassed) << out();
    std::vector<std::string> lines;
    std::istringstream in(out());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  auto has = [](const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };

  auto probe_lines = lines_of("TestProbe");
  ASSERT_FALSE(probe_lines.empty());
  EXPECT_EQ(probe_lines.front(), "enabled: bool");
  for (std::string_view line :
       {"coins: int", "speed: float", "laps: list<int>", "points: list<record TestPoint>",
        "instances: int (static)", "now: datetime (read-only)", "AddCoins(int): operation",
        "Boost(bool, float): operation", "active: bool (read-only)", "SetActive(bool): operation"})
    EXPECT_TRUE(has(probe_lines, line)) << line;

  // An object lists its own properties, its components and its children together. Hidden appears
  // although it is inactive.
  auto panel_lines = lines_of("Canvas/Panel");
  for (std::string_view line : {"activeSelf: bool", "Widget: component", "Play: object", "Hidden: object"})
    EXPECT_TRUE(has(panel_lines, line)) << line;
  // Without quotes, Canvas is taken as the class, so the component's members are listed.
  auto canvas_lines = lines_of("Canvas");
  EXPECT_TRUE(has(canvas_lines, "referenceResolution: vector2"));
  auto root_lines = lines_of("Manager");
  EXPECT_TRUE(has(root_lines, "\"All Audio Sources\": object"));
  EXPECT_TRUE(has(lines_of("Canvas/Slot#0"), "Label: component"));
  EXPECT_TRUE(has(lines_of("Canvas/Slot#0:Label"), "text: string"));
  // Quoted, the name is the object rather than the class.
  EXPECT_TRUE(has(lines_of("\"Canvas\""), "Slot#2: object"));

  // With no instance (or several), the class's own members.
  auto ghost_lines = lines_of("TestGhost");
  EXPECT_TRUE(has(ghost_lines, "haunts: int (static)"));
  EXPECT_TRUE(has(ghost_lines, "n: int"));
  // The garage holds two TestTwin instances, so no single one can be chosen and the class answers
  // instead.
  EXPECT_TRUE(has(lines_of("TestTwin"), "n: int"));

  // These compare the whole output, so an additional member would fail as well. The three laps
  // give the index range [0..2].
  EXPECT_EQ(lines_of("TestProbe.points[0]"), (std::vector<std::string>{"Position: vector3", "Lap: int"}));
  EXPECT_EQ(lines_of("TestProbe.laps"), (std::vector<std::string>{"count: int (read-only)", "[0..2]: int"}));
  EXPECT_EQ(lines_of("TestProbe.nothing"), (std::vector<std::string>{"absent"}));
  EXPECT_EQ(lines_of("TestProbe.coins"), (std::vector<std::string>{"(a int has no members)"}));
}

}  // namespace
}  // namespace console_test
