// The classic main menu: first run, panels, back steps, the shop overlay, light sets and
// cameras, the one-time unlock effects, controls, volumes and coins.
#include <climits>

#include "game/online/FileLoader.h"
#include "game/race/GameManager.h"
#include "tests/classic_menu/classic_fixture.h"

namespace {

using classic_test::ClassicMenu;

// Works the classic menu in its loaded scene and checks what each action leaves in the stored
// preferences, in the static values that outlive a scene, and in the objects on screen.
// open_menu() loads the scene anew and steps one frame, so a second call within a test acts as a
// return to the menu with preferences and static values kept. State that the menu's start should
// find is therefore written before opening. The fixture resets the static values around each test.
const char* kCarKeys[5] = {"car2", "car3", "car4", "car5", "car6"};

TEST_F(ClassicMenu, EveryStartBeforeANameIsSavedIsAFirstRun) {
  // Starts one car away from 100, so the loop below also proves that a first run overwrites a
  // stored value.
  prefs::set_int("car3", 2);
  open_menu();
  EXPECT_TRUE(menu().iput_panel->active_self());
  EXPECT_FALSE(menu().top_panel->active_self());
  EXPECT_EQ(coin(), 100);
  EXPECT_EQ(menu().coin_txt->text, "100");
  for (const char* key : kCarKeys) EXPECT_EQ(prefs::get_int(key, 0), 100) << key;

  // Still no name: each start grants again, topping the balance up to 100 and never taking
  // coins earned meanwhile (in the garage, say) away.
  const struct { int before, after; } cases[] = {{30, 100}, {100, 100}, {2000, 2000}, {-5, 100}};
  for (const auto& c : cases) {
    prefs::set_int("coin", c.before);
    // setusername() has not been called, so each reopening is another first run. Balances of 30
    // and -5 are raised to 100, while 2000 is already above that and stays.
    open_menu();
    EXPECT_EQ(coin(), c.after) << c.before;
    EXPECT_EQ(menu().coin_txt->text, std::to_string(c.after));
  }
}

TEST_F(ClassicMenu, AnEmptyNameIsSavedAsGuestAndOpensTheMainPanel) {
  open_menu();
  menu().user->type("");
  menu().setusername();
  EXPECT_EQ(prefs::get_string("username"), "GUEST001");
  // open_menu_named() writes this same value along with the name to open the menu without the
  // first run.
  EXPECT_EQ(prefs::get_int("set"), 2);
  EXPECT_FALSE(menu().iput_panel->active_self());
  EXPECT_TRUE(menu().top_panel->active_self());
  EXPECT_EQ(menu().usertxt->text, "GUEST001");
  EXPECT_EQ(Main_menu::state, 0);
  EXPECT_EQ(shown_panel(), 0);
  EXPECT_TRUE(menu().exit->active_self());
  EXPECT_FALSE(menu().back->active_self());
  EXPECT_TRUE(menu().cam2->active_self());
  EXPECT_FALSE(menu().cam1->active_self());

  // With a name saved, the balance is the player's own from then on.
  prefs::set_int("coin", 5000);
  open_menu();
  EXPECT_EQ(coin(), 5000);
  EXPECT_FALSE(menu().iput_panel->active_self());
  EXPECT_TRUE(menu().top_panel->active_self());
  EXPECT_EQ(menu().usertxt->text, "GUEST001");
}

TEST_F(ClassicMenu, ATypedNameIsStoredAsTyped) {
  open_menu();
  menu().user->type("Nina");
  menu().setusername();
  EXPECT_EQ(prefs::get_string("username"), "Nina");
}

TEST_F(ClassicMenu, EachPanelHasItsButtonsSpriteLightSetAndCamera) {
  open_menu_named();
  struct Case {
    int state;
    bool back;
    const char* sprite;
    const char* lightmap;
    bool cam1;
  };
  // State 0 comes last, so the main panel is reached from another one and has to undo what that
  // showed: the back button, the back icon and cam1.
  const Case cases[] = {{1, true, "back_icon", "Showroom Lightmap", true},
                        {2, true, "back_icon", "Menu Lightmap", true},
                        {3, true, "back_icon", "Menu Lightmap", true},
                        {0, false, "exit_icon", "Menu Lightmap", false}};
  for (const auto& c : cases) {
    // Cleared on each turn so that the counts below belong to this one setatate() call.
    engine::log().clear();
    menu().setatate(c.state);
    EXPECT_EQ(Main_menu::state, c.state);
    EXPECT_EQ(shown_panel(), c.state) << c.state;
    EXPECT_EQ(menu().back->active_self(), c.back) << c.state;
    EXPECT_EQ(menu().exit->active_self(), !c.back) << c.state;
    EXPECT_EQ(menu().img->sprite, c.sprite) << c.state;
    ASSERT_EQ(active_lightmaps().size(), 1u);
    EXPECT_EQ(active_lightmaps()[0].lightmapColor.name, c.lightmap) << c.state;
    const bool set1 = c.state == 1;
    // The two log texts tell the light sets apart. Panel 1 must log the first exactly once and the
    // second not at all; the other panels must do the reverse.
    EXPECT_EQ(engine::log().count("NVBHXVHXBVHSBVHSBVSHBVHSBVHVBHSBVHDSBSD"), set1 ? 1u : 0u) << c.state;
    EXPECT_EQ(engine::log().count(".................................."), set1 ? 0u : 1u) << c.state;
    EXPECT_EQ(menu().cam1->active_self(), c.cam1) << c.state;
    EXPECT_EQ(menu().cam2->active_self(), !c.cam1) << c.state;
  }
}

TEST_F(ClassicMenu, BackStepsDownFromTheChapterChoiceAndStopsAtTheMainPanel) {
  open_menu_named();
  menu().setatate(2);
  auto* main_car = menu().main_menu_car.get();
  menu().back__();
  EXPECT_EQ(Main_menu::state, 1);
  EXPECT_EQ(shown_panel(), 1);
  EXPECT_FALSE(main_car->active_self());
  // The sound child is checked by its own flag, as switching off the car would not change that
  // flag.
  EXPECT_FALSE(vehicle::sound_child(*main_car)->active_self());
  EXPECT_TRUE(menu().car_for_selection->active_self());
  EXPECT_TRUE(menu().back->active_self());
  EXPECT_EQ(active_lightmaps()[0].lightmapColor.name, "Showroom Lightmap");

  menu().back__();
  EXPECT_EQ(Main_menu::state, 0);
  EXPECT_EQ(shown_panel(), 0);
  EXPECT_TRUE(main_car->active_self());
  EXPECT_FALSE(menu().car_for_selection->active_self());
  EXPECT_TRUE(menu().exit->active_self());
  EXPECT_FALSE(menu().back->active_self());
  EXPECT_EQ(menu().img->sprite, "exit_icon");
  EXPECT_TRUE(menu().cam2->active_self());

  menu().back__();
  EXPECT_EQ(Main_menu::state, 0);
  EXPECT_EQ(shown_panel(), 0);
}

TEST_F(ClassicMenu, BackBelowTheLowestStateNeverWraps) {
  open_menu_named();
  // Subtracting one from INT_MIN is signed overflow, which is undefined, so the lower bound has to
  // be applied before the step down.
  Main_menu::state = INT_MIN;
  menu().back__();
  EXPECT_EQ(Main_menu::state, 0);
  EXPECT_EQ(shown_panel(), 0);
}

TEST_F(ClassicMenu, TheShopTogglesAndBackClosesOnlyTheShop) {
  open_menu_named();
  menu().setatate(2);
  menu().shop();
  EXPECT_TRUE(menu().inapp_panel->active_self());
  EXPECT_TRUE(menu().back->active_self());
  menu().back__();
  EXPECT_FALSE(menu().inapp_panel->active_self());
  // back__() spends this press on the shop alone. Without the shop open, the same call from state
  // 2 would step down to 1.
  EXPECT_EQ(Main_menu::state, 2);
  EXPECT_EQ(shown_panel(), 2);

  // The toggle's own state was closed with it: the next press opens again.
  menu().shop();
  EXPECT_TRUE(menu().inapp_panel->active_self());
  menu().shop();
  EXPECT_FALSE(menu().inapp_panel->active_self());
  EXPECT_FALSE(menu().back->active_self());
  EXPECT_TRUE(menu().exit->active_self());
}

TEST_F(ClassicMenu, ComingBackFromARaceReopensTheLevelPanelOfTheChapterPlayed) {
  // These statics stand for what a race leaves behind. They are set in the test body because
  // SetUp() has already put them back to 0.
  Main_menu::state = 3;
  Mod_selection::mod = 1;
  open_menu_named();
  EXPECT_EQ(shown_panel(), 3);
  EXPECT_TRUE(menu().top_panel->active_self());
  EXPECT_TRUE(menu().back->active_self());
  EXPECT_FALSE(menu().exit->active_self());
  EXPECT_TRUE(chapter2().object().active_self());
  EXPECT_FALSE(chapter1().object().active_self());
  EXPECT_TRUE(menu().cam1->active_self());
}

TEST_F(ClassicMenu, StartPublishesTheMenuAndShowsBalanceAndName) {
  prefs::set_int("coin", 1234);
  open_menu_named("Max");
  EXPECT_EQ(Main_menu::Instance(), &menu());
  EXPECT_EQ(menu().coin_txt->text, "1234");
  EXPECT_EQ(menu().usertxt->text, "Max");
  EXPECT_EQ(shown_panel(), 0);
}

TEST_F(ClassicMenu, OnePromotionPermissionMakesOnePopup) {
  GernalFuntions::PopupPermission = true;
  open_menu_named();
  EXPECT_EQ(menu().crosspromo__.name, "CrossPromo");
  // The popup carries the name of crosspromo__, so counting the world's objects by that name
  // counts popups.
  int popups = 0;
  for (const auto& o : world().objects())
    if (o->name() == "CrossPromo") ++popups;
  EXPECT_EQ(popups, 1);
  EXPECT_FALSE(GernalFuntions::PopupPermission);

  // Without a new permission the next start makes none.
  open_menu_named();
  // The first popup went away with its scene, so a count of 0 here shows both that it is gone and
  // that the used permission made no other.
  popups = 0;
  for (const auto& o : world().objects())
    if (o->name() == "CrossPromo") ++popups;
  EXPECT_EQ(popups, 0);
}

TEST_F(ClassicMenu, StartRunsThePromotionLoaderUnlessAnUpdateWasRequested) {
  for (bool requested : {false, true}) {
    GernalFuntions::RequestUpdate = requested;
    open_menu_named();
    // Each turn loads the scene anew, so a loader added in the first turn cannot be found in the
    // second. The routine count backs this up: one routine with the loader, none when an update
    // was requested.
    EXPECT_EQ(menu().object().get_component<FileLoader>() != nullptr, !requested) << requested;
    EXPECT_EQ(menu().running_routines(), requested ? 0u : 1u) << requested;
  }
}

TEST_F(ClassicMenu, UnlockEffectsApplyOnceAndDisableTheirButtons) {
  open_menu_named();
  // op and button are pointers to members, applied with .* to the menu of the loaded scene. cars
  // and levels say which locks the effect is expected to open.
  struct Case {
    void (Main_menu::*op)();
    const char* flag;
    engine::Ref<ui::Button> Main_menu::*button;
    bool cars, levels;
  };
  const Case cases[] = {
      {&Main_menu::unlockall, "unlockall", &Main_menu::unlock_all_button, true, true},
      {&Main_menu::unlocklevels, "unlockalllevels", &Main_menu::unlock_levels_btn, false, true},
      {&Main_menu::unlockallcar, "unlockallcars", &Main_menu::unlock_car_btn, true, false},
      {&Main_menu::removeads, "removeads", &Main_menu::r_ads_button, false, false}};
  for (const auto& c : cases) {
    // The locks are closed again before each case, or the effects of the one before would count as
    // its own. The flags are left alone: unlockall() runs first, so if it also set the flags of
    // the narrower effects, their cases would do nothing and fail.
    for (const char* key : kCarKeys) prefs::set_int(key, 100);
    prefs::set_int("l1", 0);
    prefs::set_int("l2", 0);
    // The panels have to take up the reset values, or the last level's button would still be live
    // from an earlier case.
    chapter1().unlocklevels();
    chapter2().unlocklevels();
    (menu().*c.op)();
    EXPECT_EQ(prefs::get_int(c.flag), 2) << c.flag;
    EXPECT_FALSE((menu().*c.button)->interactable) << c.flag;
    // An opened car holds its own number in place of 100: k = 1 is "car2" with 1, k = 3 is "car4"
    // with 3, k = 5 is "car6" with 5.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(prefs::get_int(kCarKeys[k - 1]), c.cars ? k : 100) << c.flag;
    // 4 is the index of the last of five levels, so it opens the whole chapter.
    EXPECT_EQ(prefs::get_int("l1"), c.levels ? 4 : 0) << c.flag;
    EXPECT_EQ(prefs::get_int("l2"), c.levels ? 4 : 0) << c.flag;
    // Both chapters' level panels take the new locks at once.
    EXPECT_EQ(chapter1().levels[4]->interactable, c.levels) << c.flag;
    EXPECT_EQ(chapter2().levels[4]->interactable, c.levels) << c.flag;

    // A second call finds the flag and changes nothing.
    for (const char* key : kCarKeys) prefs::set_int(key, 100);
    // Only the flag remains from the first call, so values that stay reset prove that the second
    // call stopped at it.
    prefs::set_int("l1", 0);
    (menu().*c.op)();
    EXPECT_EQ(prefs::get_int("car2"), 100) << c.flag;
    EXPECT_EQ(prefs::get_int("l1"), 0) << c.flag;
  }
}

TEST_F(ClassicMenu, StartDisablesTheButtonsOfAppliedEffects) {
  prefs::set_int("removeads", 2);
  prefs::set_int("unlockall", 2);
  // For the level and car buttons a stored 1 disables as well as a 2 does.
  prefs::set_int("unlockalllevels", 1);
  prefs::set_int("unlockallcars", 1);
  open_menu_named();
  EXPECT_FALSE(menu().r_ads_button->interactable);
  EXPECT_FALSE(menu().unlock_all_button->interactable);
  EXPECT_FALSE(menu().unlock_levels_btn->interactable);
  EXPECT_FALSE(menu().unlock_car_btn->interactable);
  // Start does more than read this key: it turns the stored 1 into 2.
  EXPECT_EQ(prefs::get_int("unlockallcars"), 2);
}

TEST_F(ClassicMenu, NoFlagsLeaveEveryUnlockButtonLive) {
  open_menu_named();
  EXPECT_TRUE(menu().r_ads_button->interactable);
  EXPECT_TRUE(menu().unlock_all_button->interactable);
  EXPECT_TRUE(menu().unlock_levels_btn->interactable);
  EXPECT_TRUE(menu().unlock_car_btn->interactable);
  // Start may raise a stored 1, but it must not create the key where there was none.
  EXPECT_FALSE(prefs::has_key("unlockallcars"));
}

TEST_F(ClassicMenu, OnlySchemeOneSteersByTilt) {
  open_menu_named();
  // The fixture begins in tilt, so the first case would pass even if nothing were set. Scheme 1 is
  // repeated at the end to reach tilt from buttons.
  const std::pair<int, vehicle::SteeringMode> cases[] = {{1, vehicle::SteeringMode::tilt},
                                                         {0, vehicle::SteeringMode::buttons},
                                                         {2, vehicle::SteeringMode::buttons},
                                                         {1, vehicle::SteeringMode::tilt}};
  for (const auto& [num, mode] : cases) {
    menu().controles(num);
    EXPECT_EQ(prefs::get_int("controles"), num);
    EXPECT_EQ(vehicle::steering_mode(), mode) << num;
  }
}

TEST_F(ClassicMenu, TheSchemeStoredHereSteersAgainWhenTheMenuOpensAfterTheGarageSetAnother) {
  using M = vehicle::SteeringMode;
  struct Case {
    int stored;  // "controles"; -1 for none
    // garage_left is the steering mode in force before the menu opens, after the one expected once
    // it has. A stored scheme wins over it; with none stored it stays.
    M garage_left, after;
  };
  const Case cases[] = {{1, M::buttons, M::tilt},
                        {0, M::tilt, M::buttons},
                        {-1, M::buttons, M::buttons},  // never chosen here: as it was
                        {-1, M::tilt, M::tilt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Preferences outlive each turn, so without this the cases for no stored scheme would still
    // find the 0 of the turn before.
    prefs::delete_key("controles");
    if (c.stored >= 0) prefs::set_int("controles", c.stored);
    vehicle::set_steering_mode(c.garage_left);
    open_menu_named();
    EXPECT_EQ(vehicle::steering_mode(), c.after);
  }
}

TEST_F(ClassicMenu, TheFreeCoinsArePaidWithOrWithoutAnAdvert) {
  prefs::set_int("coin", 300);
  open_menu_named();
  auto* ads = AdsManagerNew::instance.get();
  ASSERT_NE(ads, nullptr);  // the scene's own
  menu().Showrewardedvideo();
  EXPECT_EQ(ads->rewarded_requests, 1);
  // The grant is 2000 coins: 300 becomes 2300, and the second press below, made with no ad
  // manager, brings 4300.
  EXPECT_EQ(coin(), 2300);
  EXPECT_EQ(menu().coin_txt->text, "2300");

  // No ad manager at all: the coins still come.
  AdsManagerNew::instance.reset();
  menu().Showrewardedvideo();
  EXPECT_EQ(coin(), 4300);
}

TEST_F(ClassicMenu, CoinChangesHoldAtTheIntRange) {
  open_menu_named();
  const struct {
    int start, add, result;
  } cases[] = {{10, 25, 35}, {INT_MAX - 5, 100, INT_MAX}, {INT_MIN + 5, -100, INT_MIN}};
  for (const auto& c : cases) {
    prefs::set_int("coin", c.start);
    menu().setcoin(c.add);
    EXPECT_EQ(coin(), c.result);
    EXPECT_EQ(menu().coin_txt->text, std::to_string(c.result));
  }
  prefs::set_int("coin", INT_MAX - 10);
  // The 2000 free coins have only 10 left to the limit, so this shows that the reward is held to
  // the range as well as setcoin().
  menu().Showrewardedvideo();
  EXPECT_EQ(coin(), INT_MAX);
}

TEST_F(ClassicMenu, SlidersSetTheVolumesAndTheRaceReadsTheSoundLevel) {
  open_menu_named();
  // At start the sliders' own values become the levels.
  EXPECT_FLOAT_EQ(Main_menu::sound_value, menu().soundslider->value);
  EXPECT_FLOAT_EQ(Main_menu::music_value, menu().musicslider->value);
  // No menu method is called here: moving a slider must by itself update both the static level and
  // the volume of the playing source.
  menu().soundslider->slide(0.25f);
  menu().musicslider->slide(0.6f);
  EXPECT_FLOAT_EQ(Main_menu::sound_value, 0.25f);
  EXPECT_FLOAT_EQ(menu().sound_->volume, 0.25f);
  EXPECT_FLOAT_EQ(Main_menu::music_value, 0.6f);
  EXPECT_FLOAT_EQ(menu().music_->volume, 0.6f);

  // The menu's sliders go away with its scene, so the race can learn the level only from a value
  // that outlives it, which is sound_value.
  world().change_scene_now(6);
  frames(1);
  auto* gm = world().find_component<GameManager>();
  // The pointer is used next, so the test has to stop here if the race scene has no GameManager.
  ASSERT_NE(gm, nullptr);
  EXPECT_FLOAT_EQ(gm->succ->volume, 0.25f);

  // Back in the menu, the sliders show the volumes in force rather than the scene's values.
  open_menu();
  EXPECT_FLOAT_EQ(menu().soundslider->value, 0.25f);
  EXPECT_FLOAT_EQ(menu().musicslider->value, 0.6f);
  EXPECT_FLOAT_EQ(Main_menu::sound_value, 0.25f);
  EXPECT_FLOAT_EQ(Main_menu::music_value, 0.6f);
  EXPECT_FLOAT_EQ(menu().sound_->volume, 0.25f);
  EXPECT_FLOAT_EQ(menu().music_->volume, 0.6f);
}

TEST_F(ClassicMenu, TheExitButtonQuits) {
  open_menu_named();
  EXPECT_FALSE(world().quit_requested());
  // Clicks the button itself rather than calling the menu, so the scene's link from the button to
  // quitting is tested too.
  EXPECT_TRUE(menu().exit->get_component<ui::Button>()->click());
  EXPECT_TRUE(world().quit_requested());
}

TEST_F(ClassicMenu, TheMenuLightSetLeavesWithItsScene) {
  open_menu_named();
  EXPECT_EQ(active_lightmaps().size(), 1u);
  world().change_scene_now(6);
  frames(1);
  // The race scene brings no light maps of its own, so an entry found here would be one the menu
  // left behind. With none active the tint is plain white again.
  EXPECT_TRUE(active_lightmaps().empty());
  EXPECT_EQ(render::light_tint(world()), engine::Vec3(1));
}

}  // namespace
