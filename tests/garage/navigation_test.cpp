// The garage's start-up, its per-frame work and the navigation between its panels.
#include "platform/net/links.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

using Navigation = GarageTest;

TEST_F(Navigation, FirstFrameGrantsTheStartingCoinsOnceAndOwnsTheFirstCar) {
  start();
  EXPECT_EQ(prefs::get_int("coin"), 500);
  EXPECT_EQ(prefs::get_int("assigncoin"), 2);
  EXPECT_EQ(prefs::get_int("BuyCar0"), 1);
  EXPECT_TRUE(prefs::has_key("car1"));
  // The default of 7 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs::get_int("car1", 7), 0);
  EXPECT_EQ(cm->CoinsText->text, "500");
  EXPECT_TRUE(shown(cm->SelectBtn));
  EXPECT_FALSE(shown(cm->BuyPanel));
  // Spending everything does not bring the grant back.
  prefs::set_int("coin", 0);
  // The coin text is refreshed from the stored balance as frames run, so a change made directly in
  // the preferences shows up without any call to the manager.
  frames(3);
  EXPECT_EQ(prefs::get_int("coin"), 0);
  EXPECT_EQ(cm->CoinsText->text, "0");
}

TEST_F(Navigation, TheFirstRunGrantKeepsCoinsWonBeforeTheGarageFirstRan) {
  // The grant raises the balance to 500 rather than adding 500: 120 becomes 500, not 620, and 2000
  // stays as it is.
  const struct { int before, after; } cases[] = {{0, 500}, {120, 500}, {500, 500}, {2000, 2000}};
  for (const auto& c : cases) {
    reset_world();
    // The preferences outlive reset_world(), so the mark left by the case before has to go or this
    // would not count as a first run.
    prefs::delete_key("assigncoin");
    prefs::set_int("coin", c.before);
    start();
    EXPECT_EQ(prefs::get_int("coin"), c.after) << c.before;
    EXPECT_EQ(prefs::get_int("assigncoin"), 2);
  }
}

TEST_F(Navigation, StartShowsTheChosenCarWithItsStoredPower) {
  prefs::set_int("selectedcar", 3);
  prefs::set_float("Car3EnginePower", 222);
  start();
  EXPECT_EQ(cm->CarIndex, 3);
  EXPECT_TRUE(cm->Cars[3]->active_self());
  EXPECT_FALSE(cm->Cars[0]->active_self());
  // The stored power belongs to car 3 alone: the manager takes it over for the car on show, while
  // car 1 keeps its own 160.
  EXPECT_FLOAT_EQ(cm->EnginePower, 222);
  EXPECT_FLOAT_EQ(car(1).maxspeed, 160);  // never upgraded: the factory power
  EXPECT_EQ(cm->EnginePowerText->text, "222");
}

TEST_F(Navigation, StoredCarIndexOutsideTheShowroomIsBroughtIntoRange) {
  prefs::set_int("selectedcar", 42);
  start();
  // The showroom has six cars, so 42 becomes 5, the last one.
  EXPECT_EQ(cm->CarIndex, 5);
  EXPECT_TRUE(cm->Cars[5]->active_self());
  EXPECT_EQ(count_log("\"selectedcar\" = 42 is outside 0..5; using 5"), 1);
}

TEST_F(Navigation, ReturnFromAWonRaceOpensTheStoredLevelListOnce) {
  struct Case {
    std::string complete;
    int chapt;
    int list_shown;  // -1: the editor's panels stay
  };
  // Only "true" opens a list. In the last case chapter 9 is brought down to 2, the last list.
  for (const Case& c : {Case{"true", 2, 2}, Case{"false", 2, -1}, Case{"", 1, -1}, Case{"true", 9, 2}}) {
    SCOPED_TRACE(c.complete + " " + std::to_string(c.chapt));
    reset_world();
    prefs::set_string("CompletePer", c.complete);
    prefs::set_int("Chapt", c.chapt);
    start();
    // The main panel and a level list exclude each other at start-up. With list_shown at -1 no
    // index matches in the loop below, so all three lists must be hidden.
    EXPECT_EQ(shown(cm->Mainpanel), c.list_shown < 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(cm->LevelSelectionpanel[i]), i == c.list_shown);
    if (c.complete == "true") {
      // Turning the flag back is what makes this happen once: the next start finds "false" and
      // stays on the main panel.
      EXPECT_EQ(prefs::get_string("CompletePer"), "false");
    }
  }
}

// The back button's rules, first match wins.
TEST_F(Navigation, BackFollowsItsRulesInOrder) {
  struct Case {
    const char* name;
    // Pointers to members rather than panels, because every case builds its garage anew and the
    // table has to work on whichever manager cm then points to.
    std::vector<CanvasManager::Object CanvasManager::*> open;
    std::vector<CanvasManager::Object CanvasManager::*> open_after;
    std::vector<CanvasManager::Object CanvasManager::*> closed_after;
  };
  using C = CanvasManager;
  // Where two panels are open, one call acts on the first match only. With engine and rims open it
  // closes the engine panel, shows the showroom and leaves the rim panel open for the next call.
  const Case cases[] = {
      {"level list over settings", {&C::SettingPanel}, {&C::ChapterPanel, &C::SettingPanel}, {}},
      {"daily reward over settings",
       {&C::DailyRewardPanel, &C::SettingPanel},
       {&C::SettingPanel},
       {&C::DailyRewardPanel}},
      {"settings", {&C::SettingPanel}, {&C::Mainpanel}, {&C::SettingPanel}},
      {"chapter", {&C::ChapterPanel}, {&C::CarSelectionpanel}, {&C::ChapterPanel}},
      {"showroom", {&C::CarSelectionpanel}, {&C::Mainpanel}, {&C::CarSelectionpanel}},
      {"engine and rims",
       {&C::Enginepanel, &C::Rimpanel},
       {&C::Rimpanel, &C::CarSelectionpanel},
       {&C::Enginepanel}},
      {"camber", {&C::Chamberpanel}, {&C::CarSelectionpanel}, {&C::Chamberpanel}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    start();
    // The level lists sit in an indexed member that the table's pointer type cannot name, so this
    // case is recognised by its text. Renaming it in the table means renaming it here.
    bool with_list = std::string(c.name) == "level list over settings";
    if (with_list) cm->LevelSelectionpanel[1]->set_active(true);
    for (auto f : c.open) (cm->*f)->set_active(true);
    cm->Back();
    for (auto f : c.open_after) EXPECT_TRUE(shown(cm->*f));
    for (auto f : c.closed_after) EXPECT_FALSE(shown(cm->*f));
    if (with_list) {
      EXPECT_FALSE(shown(cm->LevelSelectionpanel[1]));
    }
    // The question about quitting belongs to the bare main panel, so none of these cases may raise
    // it.
    EXPECT_FALSE(shown(cm->ExitPanel));
  }
}

TEST_F(Navigation, BackFromTheChapterPanelRestoresItsFullSize) {
  start();
  cm->ChapterPanel->set_active(true);
  // A depth of 0.2 is what an interrupted shrink could leave behind. Since opacity follows the
  // depth, a panel not restored to 1 would come back nearly transparent.
  cm->ChapterPanel->set_local_scale(engine::Vec3(1, 1, 0.2f));
  cm->Back();
  EXPECT_EQ(cm->ChapterPanel->local_scale(), engine::Vec3(1));
}

TEST_F(Navigation, BackOnTheBareMainPanelAsksToQuitEachTime) {
  start();
  cm->Back();
  // Hidden directly, without Exitno(), so the second Back() has to ask again by itself.
  cm->ExitPanel->set_active(false);
  cm->Back();
  EXPECT_TRUE(shown(cm->ExitPanel));
  EXPECT_EQ(count_log("Quit"), 2);
  cm->Exitno();
  EXPECT_FALSE(shown(cm->ExitPanel));
  cm->Exityes();
  EXPECT_TRUE(world().quit_requested());
}

TEST_F(Navigation, TransitionsShowTheirPanelAndPlayTheirSound) {
  start();
  // A fresh start() already plays two button clicks, for the default quality and steering, which
  // would spoil the exact list at the end.
  forget_sounds();
  cm->Play();
  EXPECT_TRUE(shown(cm->CarSelectionpanel));
  EXPECT_FALSE(shown(cm->Mainpanel));
  // CarSelect() stores whatever CarIndex holds, so setting it here replaces browsing to car 4.
  cm->CarIndex = 4;
  cm->CarSelect();
  EXPECT_EQ(prefs::get_int("selectedcar"), 4);
  EXPECT_TRUE(shown(cm->ChapterPanel));
  EXPECT_FALSE(shown(cm->CarSelectionpanel));
  cm->ChapterPanel->set_active(false);
  cm->CarSelectionpanel->set_active(true);
  cm->Neon();
  EXPECT_TRUE(shown(cm->Neonpanel));
  EXPECT_FALSE(shown(cm->CarSelectionpanel));
  EXPECT_EQ(clips(), (std::vector<std::string>{"play", "carselect", "buttonclick"}));
}

TEST_F(Navigation, ExitButtonShowsExitOnlyOnTheBareMainPanel) {
  start();
  EXPECT_EQ(cm->ExitBtn->sprite, "exit");
  cm->DailyRewardPanel->set_active(true);
  // The sprite is chosen in the per-frame work, so a panel change shows on the button only after a
  // frame has run.
  frames(1);
  EXPECT_EQ(cm->ExitBtn->sprite, "back");
  cm->DailyRewardPanel->set_active(false);
  cm->Play();
  frames(1);
  EXPECT_EQ(cm->ExitBtn->sprite, "back");
}

TEST_F(Navigation, PlayerNameIsStoredAsTypedAndAnEmptyOneIsIgnored) {
  start();
  cm->PanelForPlayerName();
  EXPECT_TRUE(shown(cm->NamePanel));
  // With nothing typed the first call only opens the panel. The second, with text in the field,
  // stores the name and closes it.
  EXPECT_FALSE(prefs::has_key("PlayerName"));
  // Any text is a name: quotes, markup and letters from any script are kept as they are.
  const std::string name = "Zo\xC3\xAB \"<b>%s</b>\" \xE6\x9D\xB1\xE4\xBA\xAC";
  cm->PlayerNameInputField->type(name);
  cm->PanelForPlayerName();
  EXPECT_EQ(prefs::get_string("PlayerName"), name);
  EXPECT_EQ(cm->PlayerName, name);
  EXPECT_FALSE(shown(cm->NamePanel));
}

TEST_F(Navigation, ChapterPanelOpacityFollowsItsDepthScale) {
  start();
  cm->ChapterPanel->set_active(true);
  cm->ChapterPanel->set_local_scale(engine::Vec3(1, 1, 0.25f));
  frames(1);
  // No tween is running here, so opacity equals the depth exactly, unlike during the shrink, where
  // it lags by a frame.
  EXPECT_FLOAT_EQ(cm->ChapterPanel->get_component<ui::CanvasGroup>()->alpha, 0.25f);
}

TEST_F(Navigation, ThePanelHelpersAndTheDirectSceneLoad) {
  start();
  cm->OpenPanel(cm->SettingPanel.get());
  EXPECT_TRUE(shown(cm->SettingPanel));
  cm->ClosePanel(cm->SettingPanel.get());
  EXPECT_FALSE(shown(cm->SettingPanel));
  cm->OpenPanel(nullptr);  // an empty editor argument changes nothing
  forget_sounds();
  cm->OpenURL("https://example.org/a?b=c;d");
  cm->OpenURL("file:///etc/passwd; rm -rf ~");  // not a web address: refused by the platform
  EXPECT_EQ(net::links(world()).opened(), (std::vector<std::string>{"https://example.org/a?b=c;d"}));
  // Both calls click, the refused one too, but only the web address reaches the list of opened
  // links.
  EXPECT_EQ(clips(), (std::vector<std::string>{"buttonclick", "buttonclick"}));
}

}  // namespace
}  // namespace garage_test
