// Reaching into the game: calling operations, setting fields, the preference store.
#include "platform/engine/log.h"
#include "tests/console/fixture.h"

namespace console_test {
namespace {

// Runs scripts that call operations, set fields and change preferences, then inspects the C++
// objects and the store behind them, so a command is judged by its effect and not just its status.
// The refusal tables look for a fragment of the message and afterwards check that the probe still
// has its starting values, such as 5 coins and laps 1, 2, 3. Static fields and the current
// preference store are reached without going through an object of the scene.
TEST_F(ConsoleTest, CallPassesEachKindOfArgument) {
  ASSERT_EQ(run("call TestProbe.AddCoins(3)\n"
                "call TestProbe.AddCoins( -1 )\n"
                "call TestProbe.SetLabel(\"a, (b) \\\"c\\\"\")\n"
                "call TestProbe.Boost(true, 2.5)\n"
                "call Spare:TestProbe.Aim(@Canvas/Slot#1)\n"
                "call TestProbe.Aim(@TestProbe.nothing)\n"
                "call Canvas/Panel/Hidden.SetActive(true)\n"),
            console::kPassed)
      << out();
  // Starting from 5, the two calls add 3 and then -1, giving 7. The spaces around -1 are not part
  // of the argument.
  EXPECT_EQ(probe().coins, 7);
  // The comma, parentheses and escaped quotes sit inside a quoted argument, so they neither split
  // it nor end the call.
  EXPECT_EQ(probe().label, "a, (b) \"c\"");
  EXPECT_TRUE(probe().boosted);
  EXPECT_EQ(probe().speed, 2.5f);
  // An @ reference that resolves to absent is passed as an empty reference, which clears the
  // target the probe started with. It is not an error, unlike calling an operation on something
  // absent.
  EXPECT_FALSE(probe().target);
  EXPECT_EQ(object("Spare").get_component<TestProbe>()->target->path(), "Canvas/Slot#1");
  EXPECT_TRUE(object("Hidden").active_self());
}

TEST_F(ConsoleTest, CallFindsOperationsOnTheObjectOfAComponentAndBack) {
  // SetActive is the object's; AddCoins is the component's, reached from its object.
  ASSERT_EQ(run("call Manager.AddCoins(1)\ncall TestProbe.target.SetActive(false)\n"), console::kPassed)
      << out();
  EXPECT_EQ(probe().coins, 6);
  EXPECT_FALSE(object("Panel").active_self());
}

TEST_F(ConsoleTest, BadCallsAreScriptErrorsAndCallNothing) {
  struct Case {
    std::string_view line, message;
  };
  // Arguments are not converted to fit: quoted "1" is text, 1.5 is not rounded to an int, and 1 is
  // not a bool. A trailing comma announces a second argument, so that row reports argument 2 as
  // missing rather than a wrong count.
  const Case cases[] = {
      {"call TestProbe.AddCoins()", "takes 1 argument(s), 0 given"},
      {"call TestProbe.AddCoins(1, 2)", "takes 1 argument(s), 2 given"},
      {"call TestProbe.AddCoins(\"1\")", "argument 1 should be int"},
      {"call TestProbe.AddCoins(1.5)", "argument 1 should be int"},
      {"call TestProbe.AddCoins(1,)", "argument 2 is missing"},
      {"call TestProbe.AddCoins(one)", "argument 1 should be a number"},
      {"call TestProbe.AddCoins(\"1\" 2)", "unexpected text after a closing quote"},
      {"call TestProbe.Boost(1, 2)", "argument 1 should be bool"},
      {"call TestProbe.Aim(@TestProbe.coins)", "is a int, not an object or component"},
      {"call TestProbe.Spend(1)", "TestProbe has no operation Spend"},
      {"call TestProbe.nothing.SetActive(true)", "TestProbe.nothing is absent"},
      {"call TestProbe.AddCoins", "call needs REF.Operation(ARGS)"},
      {"call TestProbe.AddCoins(1", "call needs REF.Operation(ARGS)"},
      {"call TestProbe(1)", "names no operation"},
      {"call TestTwin.Reset()", "TestTwin has no operation Reset"},
      {"call Canvas/Panel.Spend(1)", "Canvas/Panel has no operation Spend"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), console::kScriptError) << c.line;
    EXPECT_NE(out().find(c.message), std::string::npos) << c.line << " said: " << out();
  }
  // Several rows name AddCoins, so 5 coins here shows that arguments are checked before the
  // operation runs.
  EXPECT_EQ(probe().coins, 5);
}

TEST_F(ConsoleTest, SetWritesFieldsOfEveryKind) {
  ASSERT_EQ(run("set TestProbe.coins 12\n"
                "set TestProbe.speed 0.25\n"
                "set TestProbe.distance 1e3\n"
                "set TestProbe.boosted true\n"
                "set TestProbe.label 42 and counting\n"
                "set TestProbe.spot (7, 8, 9)\n"
                "set TestProbe.size (1.5, 2)\n"
                "set TestProbe.tint (0, 0, 1)\n"
                "set TestProbe.mode finished\n"
                "set TestProbe.laps[1] 9\n"
                "set TestProbe.points[0].Lap 4\n"
                "set TestProbe.target @Canvas/Slot#2\n"
                "set TestProbe.button absent\n"
                "set TestGhost.haunts 4\n"
                "set Canvas/Panel/Hidden.activeSelf true\n"
                "set \"Odd.Name\".localPosition (1, 2, 3)\n"
                "set Canvas/Panel/Locked.interactable true\n"),
            console::kPassed)
      << out();
  TestProbe& p = probe();
  EXPECT_EQ(p.coins, 12);
  EXPECT_EQ(p.speed, 0.25f);
  EXPECT_EQ(p.distance, 1000);
  EXPECT_TRUE(p.boosted);
  // Unquoted text runs to the end of the line, so a value that starts with a number is still taken
  // whole for a string field.
  EXPECT_EQ(p.label, "42 and counting");
  EXPECT_EQ(p.spot, engine::Vec3(7, 8, 9));
  EXPECT_EQ(p.size, engine::Vec2(1.5f, 2));
  // Three components are enough for a colour; the alpha then becomes 1.
  EXPECT_EQ(p.tint, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(p.mode, Mode::finished);
  EXPECT_EQ(p.laps, (std::vector<int>{1, 9, 3}));
  EXPECT_EQ(p.points[0].Lap, 4);
  // The #2 only picks among siblings of the same name and is not part of the name itself.
  EXPECT_EQ(p.target.get()->name(), "Slot");
  // Setting a reference to absent empties it.
  EXPECT_FALSE(p.button);
  EXPECT_EQ(TestGhost::haunts, 4);
  // haunts is static and outlives this test's objects, so it is put back by hand. The reference
  // tests expect it to print 3.
  TestGhost::haunts = 3;
  EXPECT_TRUE(object("Hidden").active_self());
  EXPECT_EQ(object("Odd.Name").local_position(), engine::Vec3(1, 2, 3));
  EXPECT_TRUE(object("Locked").get_component<ui::Button>()->interactable);
}

TEST_F(ConsoleTest, SetRefusesWhatTheFieldCannotHold) {
  struct Case {
    std::string_view line, message;
  };
  // Numbers are neither truncated nor wrapped to fit an int, as 2.5 and 99999999999 show. Writing
  // laps[7] does not grow the three-element list. activeSelf can be set, but active can only be
  // read.
  const Case cases[] = {
      {"set TestProbe.coins many", "cannot set TestProbe.coins to many: it takes a int"},
      {"set TestProbe.coins 2.5", "it takes a int"},
      {"set TestProbe.coins 99999999999", "it takes a int"},
      {"set TestProbe.boosted 1", "it takes a bool"},
      {"set TestProbe.spot 3", "it takes a vector3"},
      {"set TestProbe.mode sideways", "it takes a enum"},
      {"set TestProbe.target @TestProbe.coins", "not an object or component"},
      {"set TestProbe.laps.count 2", "it is not a writable field"},
      {"set Canvas/Panel.active false", "it is not a writable field"},
      {"set TestProbe.laps[7] 1", "it is not a writable field"},
      {"set TestProbe.nothing.name x", "part of it is absent"},
      {"set TestProbe.coins", "needs a VALUE"},
      {"set TestProbe.coinz 1", "has no member or child named coinz"},
      {"set TestProbe.label \"open", "no closing quote"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.line), console::kScriptError) << c.line;
    EXPECT_NE(out().find(c.message), std::string::npos) << c.line << " said: " << out();
  }
  EXPECT_EQ(probe().coins, 5);
  // A refused write to an element or to the count must leave the list as it was.
  EXPECT_EQ(probe().laps, (std::vector<int>{1, 2, 3}));
}

TEST_F(ConsoleTest, SetKeepsCommentsAndQuotesAsPartOfTheValue) {
  // A # starts a comment only at the beginning of a line, so here it belongs to the value.
  ASSERT_EQ(run("set TestProbe.label a # not a comment\n"), console::kPassed) << out();
  EXPECT_EQ(probe().label, "a # not a comment");
  // After C++ has read its own escapes, the script still holds \" and \\, which the console
  // decodes in turn.
  ASSERT_EQ(run("set TestProbe.label \"say \\\"hi\\\" \\\\ bye\"\n"), console::kPassed) << out();
  EXPECT_EQ(probe().label, "say \"hi\" \\ bye");
  // Quotes are the way to write an empty value; leaving the value out is an error.
  ASSERT_EQ(run("set TestProbe.label \"\"\n"), console::kPassed) << out();
  EXPECT_EQ(probe().label, "");
}

TEST_F(ConsoleTest, PreferencesAreSetReadAndDeleted) {
  // The float nearest 0.3 is about 0.300000012, yet it must compare equal to a typed 0.3 and print
  // as 0.3. A deleted key reads as absent, just like one that was not set.
  ASSERT_EQ(run("setpref int coin 1500\n"
                "setpref float volume 0.3\n"
                "setpref string name Ada Lovelace\n"
                "setpref string \"empty key\" \"\"\n"
                "expect pref coin == 1500\n"
                "expect pref volume == 0.3\n"
                "expect pref name == Ada Lovelace\n"
                "expect pref \"empty key\" == \"\"\n"
                "expect pref nothing == absent\n"
                "delpref coin\n"
                "expect pref coin == absent\n"
                "print pref volume\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "0.3\n");
  // Reading through prefs::current() shows that the commands write to the store that C++ code
  // sees, not to a copy inside the console.
  EXPECT_EQ(prefs::current().get_string("name"), "Ada Lovelace");
  EXPECT_FALSE(prefs::current().has_key("coin"));
  // 2147483648 is one more than a 32-bit int holds, and 1e39 is beyond the largest float, about
  // 3.4e38.
  for (std::string_view line :
       {"setpref int coin 2147483648", "setpref int coin 1.5", "setpref float v 1e39", "setpref bool b true",
        "setpref int coin", "setpref string s", "delpref", "expect pref == 1", "delpref a b"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
  // coin was deleted by the script above, so finding it now would mean a refused line had still
  // written something.
  EXPECT_FALSE(prefs::current().has_key("coin"));
}

}  // namespace
}  // namespace console_test
