// What a player and the device do: buttons, keys, the pointer, controls, the application.
#include "platform/ui/interface.h"
#include "tests/console/fixture.h"

namespace console_test {
namespace {

// Play is pressed by its path, through the probe's reference and as a component, which makes three
// clicks. Locked and Hidden are pressed without an error but add nothing.
TEST_F(ConsoleTest, PressClicksAtOnceAndOnlyWhatAPlayerCouldClick) {
  ASSERT_EQ(run("press Canvas/Panel/Play\n"
                "expect TestProbe.clicks_heard == 1\n"
                "press TestProbe.button\n"
                "press Canvas/Panel/Play:Button\n"
                "press Canvas/Panel/Locked\n"
                "press Canvas/Panel/Hidden\n"
                "expect TestProbe.clicks_heard == 3\n"
                "expect Canvas/Panel/Play.clicks == 3\n"),
            console::kPassed)
      << out();
  // No frame has run, so the clicks were delivered by the press itself.
  EXPECT_EQ(probe().frames_seen, 0);
  // Unlocking the button lets the next press through.
  ASSERT_EQ(run("set Canvas/Panel/Locked.interactable true\npress Canvas/Panel/Locked\n"), console::kPassed);
  EXPECT_EQ(probe().clicks_heard, 4);
}

TEST_F(ConsoleTest, PressNeedsAButtonThatExists) {
  // In turn: a missing object, an object without a button, a number, and no argument. These are
  // script errors, whereas pressing a button that cannot be clicked is not.
  for (std::string_view line : {"press Canvas/Nope", "press Canvas/Panel", "press TestProbe.coins", "press"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
}

TEST_F(ConsoleTest, KeysLandInTheNextFrameTogether) {
  // Keys wait until a frame runs, even across separate runs of the console, and the capital
  // letters of SPACE do not matter.
  ASSERT_EQ(run("key 1\nkey SPACE\n"), console::kPassed) << out();
  EXPECT_TRUE(probe().pressed.empty());
  ASSERT_EQ(run("frames 1\nkey 2\nframes 2\n"), console::kPassed) << out();
  // Both waiting keys arrive in frame 1, and 2 arrives in frame 2. Frame 3 adds nothing, so a
  // press lasts for one frame.
  EXPECT_EQ(probe().pressed, (std::vector<std::string>{"1@1", "space@1", "2@2"}));
  EXPECT_FALSE(world.input().key_held("2"));
}

TEST_F(ConsoleTest, PointerEventsLandInTheNextFrameTogether) {
  // All three events arrive in the first frame, and the position left is that of the last, (16,
  // 21). The second frame delivers none again, so the count stays at 3.
  ASSERT_EQ(run("pointer down 10 20\npointer move 15.5 20\npointer up 16 21\n"), console::kPassed) << out();
  EXPECT_EQ(probe().pointer_events, 0);
  ASSERT_EQ(run("frames 2\n"), console::kPassed);
  EXPECT_EQ(probe().pointer_events, 3);
  EXPECT_EQ(probe().pointer_at, engine::Vec2(16, 21));
  for (std::string_view line :
       {"pointer click 1 2", "pointer down 1", "pointer down x 2", "pointer up 1 2 3"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
}

TEST_F(ConsoleTest, ScreenSetsTheHeadlessScreenSize) {
  EXPECT_EQ(world.input().screen_size(), engine::Vec2(1920, 1080));
  ASSERT_EQ(run("screen 1280 720"), console::kPassed);
  EXPECT_EQ(world.input().screen_size(), engine::Vec2(1280, 720));
  // 16385 is one above the limit, and 1e300 is far too large for an int. 46340 x 46340 is
  // 2147395600 pixels, which still fits a 32-bit int, so only a limit on each side refuses it.
  for (std::string_view line : {"screen 0 720", "screen 1280", "screen -5 5", "screen 1e300 5",
                                "screen 16385 720", "screen 1280 2000000000", "screen 46340 46340"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
  // A refused line leaves the earlier size untouched.
  EXPECT_EQ(world.input().screen_size(), engine::Vec2(1280, 720));
  // The output is cleared at each run, so this message comes from the last size in the loop.
  EXPECT_NE(out().find("at most 16384 pixels, not 46340 x 46340"), std::string::npos) << out();
  // The limit itself is allowed, on both sides at once.
  ASSERT_EQ(run("screen 16384 16384"), console::kPassed) << out();
  EXPECT_EQ(world.input().screen_size(), engine::Vec2(16384, 16384));
}

TEST_F(ConsoleTest, KeyNamesAreThoseAWindowSends) {
  for (std::string_view line : {"key a", "key F1", "key \"left shift\"", "key return", "key up"})
    EXPECT_EQ(run(line), console::kPassed) << line << ": " << out();
  for (std::string_view line : {"key \"space bar\"", "key", "key \"\"", "key notakey"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
  EXPECT_NE(out().find("\"notakey\" is not the name of a key"), std::string::npos) << out();
  // The accepted keys were queued by separate runs and all arrive in this one frame. F1 is looked
  // up below in lower case, as "f1".
  ASSERT_EQ(run("frames 1\n"), console::kPassed);
  for (std::string_view key : {"a", "f1", "left shift", "return", "up"})
    EXPECT_TRUE(world.input().key_pressed(key)) << key;
}

TEST_F(ConsoleTest, SlideFiresTheChangeWhereSetDoesNot) {
  // set writes the value without firing onValueChanged, so slid keeps its starting -1. slide goes
  // the player's way and does fire it.
  ASSERT_EQ(run("set Canvas/Volume.value 3\n"), console::kPassed) << out();
  EXPECT_EQ(probe().slid, -1);
  ASSERT_EQ(run("slide Canvas/Volume 4\nexpect Canvas/Volume.value == 4\n"), console::kPassed) << out();
  EXPECT_EQ(probe().slid, 4);
  // As a player's drag would, the slider stops at its end.
  ASSERT_EQ(run("slide Canvas/Volume:Slider 25\nexpect Canvas/Volume.value == 10\n"), console::kPassed)
      << out();
  ASSERT_EQ(run("slide Canvas/Scroll 0.25\n"), console::kPassed) << out();
  // 0.25 has an exact binary form, so comparing floats for equality holds here.
  EXPECT_EQ(probe().slid, 0.25f);
  for (std::string_view line : {"slide Canvas/Panel 1", "slide Canvas/Volume", "slide Canvas/Volume up"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
}

TEST_F(ConsoleTest, TypeEntersTextAsAPlayerWould) {
  // Quoted text may contain escaped quotes, and unquoted text runs to the end of the line, spaces
  // included. An empty text has to be written as "", because leaving it out is an error.
  ASSERT_EQ(run("type Canvas/Name \"Ada \\\"the racer\\\"\"\n"), console::kPassed) << out();
  EXPECT_EQ(probe().typed, "Ada \"the racer\"");
  ASSERT_EQ(run("type Canvas/Name plain words\n"), console::kPassed) << out();
  EXPECT_EQ(probe().typed, "plain words");
  ASSERT_EQ(run("type Canvas/Name \"\"\n"), console::kPassed) << out();
  EXPECT_EQ(probe().typed, "");
  for (std::string_view line : {"type Canvas/Panel \"x\"", "type Canvas/Name"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
}

// `text` is what the window's text input sends: the characters reach the field being typed
// into in the next frame, in order with the keys.
TEST_F(ConsoleTest, TextIsTypedIntoTheFieldThePlayerIsIn) {
  // The interface is what turns pointer, key and text input into actions on the controls, so the
  // click below needs it to reach the field.
  ui::attach_interface(world);
  // The click at the centre of the 1920 x 1080 screen puts the player into the Name field. Within
  // one frame "Zoë" is typed, backspace removes the ë, and é follows, giving "Zoé". The caret
  // stands at 3 because it counts characters: in UTF-8 the text is four bytes long.
  ASSERT_EQ(run("pointer down 960 540\n"
                "pointer up 960 540\n"
                "frames 1\n"
                "text \"Zoë\"\n"
                "key backspace\n"
                "text \"é\"\n"
                "frames 1\n"
                "expect Canvas/Name:InputField.text == \"Zoé\"\n"
                "expect Canvas/Name:InputField.caretPosition == 3\n"
                "key escape\n"
                "frames 1\n"
                "expect Canvas/Name:InputField.editing == false\n"),
            console::kPassed)
      << out();
  // Escape ended the editing, and the text was kept and handed to onEndEdit.
  EXPECT_EQ(probe().typed, "Zoé");
  // Unlike type, text has nothing to send when it is empty, so "" is an error here.
  for (std::string_view line : {"text", "text \"\""}) EXPECT_EQ(run(line), console::kScriptError) << line;
}

TEST_F(ConsoleTest, AppDeliversPauseResumeAndQuitAndTheScriptGoesOn) {
  // A quit sent by the device only delivers the callback. The script carries on, so quits_heard
  // prints 1 and the second frame still runs.
  ASSERT_EQ(run("frames 1\n"
                "app pause\n"
                "app resume\n"
                "app quit\n"
                "print TestProbe.quits_heard\n"
                "frames 1\n"
                "print TestProbe.frames_seen\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "1\n2\n");
  EXPECT_EQ(probe().pauses_heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(run("app exit"), console::kScriptError);
}

TEST_F(ConsoleTest, AQuitByTheGameDeliversTheCallbacksAndEndsTheScript) {
  // The game's own quit ends the script as passed. The last line would fail if it ran, since coins
  // is 5, so it also proves that the rest is skipped.
  EXPECT_EQ(run("call TestProbe.Quit()\n"
                "print \"never\"\n"
                "expect TestProbe.coins == 0\n"),
            console::kPassed);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(probe().quits_heard, 1);
  EXPECT_TRUE(console.finished());
}

TEST_F(ConsoleTest, AQuitDuringFramesStopsAtThatFrame) {
  // The probe asks to quit during its third frame, so the other seven frames and the print never
  // happen.
  EXPECT_EQ(run("set TestProbe.quit_at_frame 3\n"
                "frames 10\n"
                "print \"never\"\n"),
            console::kPassed);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(probe().frames_seen, 3);
  EXPECT_EQ(probe().quits_heard, 1);
}

TEST_F(ConsoleTest, ClockSetsTheDeviceTimeWhichThenAdvancesWithFrames) {
  // Four frames of 0.5 seconds move the clock from 03:04:05 to 03:04:07. The wait then adds 60
  // seconds, to 03:05:07, although the time scale is 0: the device's time does not follow the
  // game's. The date may be given with or without quotes.
  ASSERT_EQ(run("clock \"2030-01-02 03:04:05\"\n"
                "print TestProbe.now\n"
                "dt 0.5\n"
                "frames 4\n"
                "print TestProbe.now\n"
                "call TestProbe.SetTimeScale(0)\n"
                "wait 60\n"
                "expect TestProbe.now == \"2030-01-02 03:05:07\"\n"
                "clock 2031-12-31 23:59:59\n"
                "expect TestProbe.now >= 2031-12-31 23:59:59\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "2030-01-02 03:04:05\n2030-01-02 03:04:07\n");
  // 30 February is refused and not carried over into March, and a date without a time is
  // incomplete.
  for (std::string_view line :
       {"clock \"2030-02-30 00:00:00\"", "clock tomorrow", "clock \"2030-01-02\"", "clock"})
    EXPECT_EQ(run(line), console::kScriptError) << line;
}

TEST_F(ConsoleTest, NetworkSwitchesTheDevicesReachability) {
  EXPECT_TRUE(world.device().network_reachable);
  ASSERT_EQ(run("network off"), console::kPassed);
  EXPECT_FALSE(world.device().network_reachable);
  ASSERT_EQ(run("network on"), console::kPassed);
  EXPECT_TRUE(world.device().network_reachable);
  // An unknown word is an error and leaves the network as it was, which is on.
  EXPECT_EQ(run("network maybe"), console::kScriptError);
  EXPECT_TRUE(world.device().network_reachable);
}

}  // namespace
}  // namespace console_test
