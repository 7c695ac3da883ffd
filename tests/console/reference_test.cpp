// How references find things: classes against object names, paths, quoting, same-named
// siblings, static members, and what reads as absent rather than failing.
#include "tests/console/fixture.h"

namespace console_test {
namespace {

struct Found {
  std::string_view expr;
  std::string_view printed;
};

void expect_prints(ConsoleTest::Printed got, const Found& c) {
  EXPECT_EQ(got.status, console::kPassed) << c.expr << " printed " << got.text;
  EXPECT_EQ(got.text, c.printed) << c.expr;
}

TEST_F(ConsoleTest, ReferencesResolveClassesPathsAndMembers) {
  const Found cases[] = {
      // A lone registered class name is the class; with a path it is an object's name.
      {"Canvas", "Canvas:Canvas"},
      {"Canvas/Panel", "Canvas/Panel"},
      {"Canvas/Panel/Play:Button", "Canvas/Panel/Play:Button"},
      {"Canvas/Panel/Play:Slider", "absent"},
      {"Canvas.name", "Canvas"},
      // The class's component on an active object wins over one on an inactive object.
      {"TestProbe.coins", "5"},
      {"Spare:TestProbe.coins", "99"},
      // ... and with none on an active object, the only one there is.
      {"TestLonely.n", "7"},
      {"TestLonely.active", "false"},
      // Quoted segments, in paths and as members.
      {"Manager/\"All Audio Sources\".volume", "0.75"},
      {"TestProbe.\"All Audio Sources\".SoundSource.volume", "0.75"},
      {"\"Odd.Name\".name", "Odd.Name"},
      // Same-named siblings, and paths printing that way.
      {"Canvas/Slot.text", "slot 0"},
      {"Canvas/Slot#2.text", "slot 2"},
      {"Canvas/Slot#2", "Canvas/Slot#2"},
      {"Canvas/Slot#3", "absent"},
      {"Car#1.localPosition", "(5, 0, 0)"},
      {"Car", "Car#0"},
      // Static members need no instance.
      {"TestGhost.haunts", "3"},
      {"TestProbe.instances", "0"},
      // Inactive objects are found by path.
      {"Canvas/Panel/Hidden.activeSelf", "false"},
      {"Canvas/Panel/Hidden:Button.interactable", "true"},
      // A component leads on to its object's members, an object to its components' fields.
      {"TestProbe.active", "true"},
      {"TestProbe.name", "Manager"},
      {"TestProbe.button.interactable", "true"},
      {"TestProbe.button.name", "Play"},
      {"Canvas/Panel/Locked.interactable", "false"},
      {"TestProbe.target.Play", "Canvas/Panel/Play"},
      // Lists, records inside lists, and counts.
      {"TestProbe.laps", "[1, 2, 3]"},
      {"TestProbe.laps[1]", "2"},
      {"TestProbe.laps.count", "3"},
      {"TestProbe.points[2].Position", "(20, 1, 10)"},
      {"TestProbe.points[1]", "{Position: (10, 0, 5), Lap: 1}"},
      {"TestProbe.points.count", "3"},
  };
  for (const auto& c : cases) expect_prints(print(c.expr), c);
}

TEST_F(ConsoleTest, MissingThingsAreAbsentAllTheWayDown) {
  const Found cases[] = {
      {"TestProbe.nothing", "absent"},
      {"TestProbe.nothing.name", "absent"},
      {"TestProbe.nothing.no_such_member.deeper[3]", "absent"},
      {"TestProbe.laps[3]", "absent"},
      {"TestProbe.laps[-1]", "absent"},
      {"TestProbe.laps[99999999999999999999999]", "absent"},
      {"TestProbe.points[5].Position", "absent"},
      {"NoSuchObject", "absent"},
      {"NoSuchObject/Child.name", "absent"},
      {"Canvas/NoSuchChild", "absent"},
      {"Canvas.\"NoSuchChild\"", "absent"},
      {"Canvas.Slot#7", "absent"},
  };
  for (const auto& c : cases) expect_prints(print(c.expr), c);
}

TEST_F(ConsoleTest, DestroyedTargetsReadAsAbsentAtOnceAndAfterTheFrame) {
  ASSERT_EQ(run("call TestProbe.DropTarget()\n"
                "print TestProbe.target\n"
                "print Canvas/Panel\n"
                "frames 1\n"
                "print TestProbe.target.active\n"
                "print Canvas/Panel/Play\n"
                "print TestProbe.button\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "absent\nabsent\nabsent\nabsent\nabsent\n");
}

TEST_F(ConsoleTest, NamesNothingDefinesAreScriptErrors) {
  struct Case {
    std::string_view expr;
    std::string_view message;
  };
  const Case cases[] = {
      {"TestProbe.coinz", "Manager:TestProbe has no member or child named coinz"},
      {"TestProbe.points[0].Nope", "a TestPoint has no field named Nope"},
      {"TestProbe.laps.size", "a list has only .count and [i], not .size"},
      {"TestProbe.coins.value", "a int has no members (asked for .value)"},
      {"TestProbe.coins[0]", "[i] needs a list, and this is a int"},
      {"Canvas:NoSuchClass", "no component class is named NoSuchClass"},
      {"TestTwin.n", "2 TestTwin components are on active objects (TwinA:TestTwin, TwinB:TestTwin)"},
      {"TestGhost.n", "no TestGhost exists"},
      {"TestGhost", "no TestGhost exists"},
      {"TestPoint.Lap", "TestPoint is not a component class"},
      {"Canvas/", "a name is missing at the end"},
      {"Canvas//Panel", "a name is missing before '/'"},
      {"TestProbe.laps[x]", "an index must be a whole number"},
      {"TestProbe.laps[1", "']' is missing"},
      {"Canvas:", "a class name is missing"},
      {"#1", "a name is missing before '#'"},
      {"TestProbe .coins", "unexpected ' '"},
      {"\"Canvas\"#x", "a number must follow '#'"},
  };
  for (const auto& c : cases) {
    auto got = print(c.expr);
    EXPECT_EQ(got.status, console::kScriptError) << c.expr << " printed " << got.text;
    EXPECT_NE(got.text.find(c.message), std::string::npos) << c.expr << " said: " << got.text;
    EXPECT_EQ(got.text.rfind("test.crs:1: ", 0), 0u) << got.text;
  }
}

TEST_F(ConsoleTest, RootsAreTheActiveSceneThenObjectsKeptAcrossScenes) {
  engine::SceneObject& keeper = world.create_object("Keeper");
  world.keep_across_scenes(keeper);
  ASSERT_EQ(run("scene Track\n"
                "print Finish\n"
                "print Keeper\n"
                "print Manager\n"
                "print count objects Keeper\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "Finish\nKeeper\nabsent\n1\n");
}

TEST_F(ConsoleTest, SameNamedRootsAreCountedInRootOrder) {
  engine::SceneObject& keeper = world.create_object("Car");
  world.keep_across_scenes(keeper);
  keeper.set_local_position({9, 9, 9});
  // Scene roots come before kept objects, so the kept Car is the third.
  EXPECT_EQ(print("Car#2.localPosition").text, "(9, 9, 9)");
  EXPECT_EQ(print("count objects Car").text, "3");
}

}  // namespace
}  // namespace console_test
