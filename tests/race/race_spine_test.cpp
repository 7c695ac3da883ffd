// A classic chapter race from its start to its result, on the Chapter1 scene.
#include <climits>

#include "game/ads/AdsManagerNew.h"
#include "game/classic_menu/Main_menu.h"
#include "game/classic_menu/Mod_selection.h"
#include "game/race/GameManager.h"
#include "game/race/LEVEL.h"
#include "game/race/UIManager.h"
#include "platform/audio/sound.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"

namespace {

// Loads the race scene into a test world, calls the race components directly and checks the stored
// preferences, panels, sounds and time scale that follow. A test first writes the preferences and
// statics it needs, then calls start_race, because the scene picks its car and level while it
// starts. The accessors look the components up anew on each call, since a scene change replaces
// them. Progress is written inside the completion call, while the reward and the result panels
// follow one second later, which is 60 frames.
class RaceSpine : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    // These values are static and outlive the world, so one left over from another test would
    // change the volumes or the level key read here.
    Main_menu::sound_value = 0;
    Mod_selection::mod = 0;
    scenes::add_build_list(world().scenes());
  }
  void TearDown() override {
    Main_menu::sound_value = 0;
    Mod_selection::mod = 0;
  }
  void start_race() {
    world().change_scene_now(6);
    frames(1);
  }
  // The lookup is dereferenced directly, so these accessors may only be used while a scene holding
  // the component is loaded.
  GameManager& gm() { return *world().find_component<GameManager>(); }
  UIManager& uim() { return *world().find_component<UIManager>(); }
  LEVEL& level() { return *world().find_component<LEVEL>(); }
  engine::SceneObject* panel(const char* name) {
    auto* canvas = world().find_object("Canvas");
    return canvas ? canvas->child(name) : nullptr;
  }
  // A missing key reads as 0, so a test that stores no coins can expect exact totals, such as 500
  // after one win.
  int coin() { return prefs::get_int("coin", 0); }
};

TEST_F(RaceSpine, ChosenCarAndClassicLevelAreShown) {
  prefs::set_int("selectedcar", 3);
  prefs::set_int("c1", 2);
  start_race();
  ASSERT_EQ(gm().Cars.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gm().Cars[i]->active_self(), i == 3) << i;
  EXPECT_EQ(gm().player.get(), gm().Cars[3].get());
  EXPECT_EQ(gm().player_txt.get(), gm().player_position_text[3].get());
  // The chase camera holds the car's controller, not its scene object, so the comparison goes
  // through controller_of.
  EXPECT_EQ(gm().rcccam->playerCar.get(), vehicle::controller_of(*gm().Cars[3]));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(gm().levels[k]->active_self(), k == 2) << k;
  EXPECT_TRUE(gm().env->active_self());
  EXPECT_EQ(GameManager::instance.get(), &gm());
  EXPECT_EQ(LEVEL::instance.get(), &level());
  EXPECT_EQ(UIManager::instance.get(), &uim());
}

TEST_F(RaceSpine, TheHudSaysHowTheCarsSteer) {
  vehicle::set_steering_mode(vehicle::SteeringMode::buttons);
  start_race();
  auto* label = world().find_object("Steering Mode")->child("Text")->get_component<ui::Label>();
  EXPECT_TRUE(label->object().active_in_hierarchy());
  EXPECT_EQ(label->text, "STEERING: BUTTONS");
  // Changing the mode during the race shows that the label is refreshed by later frames and not
  // only written at the start.
  vehicle::set_steering_mode(vehicle::SteeringMode::tilt);
  frames(1);
  EXPECT_EQ(label->text, "STEERING: TILT");
}

TEST_F(RaceSpine, ChapterTwoReadsItsOwnLevelKey) {
  Mod_selection::mod = 1;
  // The two keys hold different values so the test can tell which one was read: level 4 must be on
  // and level 1 off.
  prefs::set_int("c1", 1);
  prefs::set_int("c2", 4);
  start_race();
  EXPECT_TRUE(gm().levels[4]->active_self());
  EXPECT_FALSE(gm().levels[1]->active_self());
}

TEST_F(RaceSpine, OutOfRangeStoredIndicesAreClampedAndLogged) {
  // One index lies above its range and one below it, so both ends are covered: 9 becomes 5 and -3
  // becomes 0.
  prefs::set_int("selectedcar", 9);
  prefs::set_int("c1", -3);
  start_race();
  EXPECT_TRUE(gm().Cars[5]->active_self());
  EXPECT_TRUE(gm().levels[0]->active_self());
  // The car message may be logged more than once during a start, the level message exactly once.
  EXPECT_GE(engine::log().count("\"selectedcar\" = 9 is outside 0..5; using 5"), 1u);
  EXPECT_EQ(engine::log().count("\"c1\" = -3 is outside 0..4; using 0"), 1u);
}

TEST_F(RaceSpine, CompletionPaysFiveHundredOneSecondLaterWithThePanel) {
  prefs::set_int("coin", 100);
  start_race();
  level().Levelcomplete();
  // 59 frames fall one short of the delay, so neither the coins nor the panel may have changed;
  // the sixtieth frame brings both.
  frames(59);
  EXPECT_EQ(coin(), 100);
  EXPECT_FALSE(uim().comp_pannel->active_self());
  frames(1);
  EXPECT_EQ(coin(), 600);
  EXPECT_TRUE(uim().comp_pannel->active_self());
  // Two more seconds with the panel up show that the reward is paid once and not on each frame.
  frames(120);
  EXPECT_EQ(coin(), 600);
}

TEST_F(RaceSpine, CoinsSaturateInsteadOfOverflowing) {
  // Only 100 coins fit below the limit, so adding 500 would overflow, which is undefined for a
  // signed int. The total stops at INT_MAX, and the doubled reward then starts from the limit
  // itself.
  prefs::set_int("coin", INT_MAX - 100);
  start_race();
  level().Levelcomplete();
  wait(1);
  EXPECT_EQ(coin(), INT_MAX);
  uim().reward2x();
  EXPECT_EQ(coin(), INT_MAX);
}

TEST_F(RaceSpine, DoubleRewardPaysAtOnceWithoutAnAdvert) {
  start_race();
  AdsManagerNew::instance.reset();  // no ad manager published
  uim().reward2x();
  // No frame runs between the call and this check, so the 1000 coins are paid inside reward2x.
  EXPECT_EQ(coin(), 1000);
}

TEST_F(RaceSpine, DoubleRewardAsksThePublishedAdManager) {
  start_race();
  auto& ads = world().create_object("Ads").add_component<AdsManagerNew>();
  AdsManagerNew::instance = &ads;
  uim().reward2x();
  EXPECT_EQ(ads.rewarded_requests, 1);
  EXPECT_EQ(coin(), 1000);
  // The published pointer is static, so it is cleared to keep this manager out of later tests.
  AdsManagerNew::instance.reset();
}

TEST_F(RaceSpine, ClassicProgressAdvances) {
  struct Case {
    int mod, c, l, want_c, want_l;
  };
  const Case cases[] = {
      {0, 2, 2, 3, 3},  // a new level unlocked
      {0, 4, 4, 4, 4},  // the last level stays the last
      {0, 1, 3, 2, 3},  // a replay below the unlocked level
      {1, 0, 0, 1, 1},  // chapter 2 keys
      {0, 3, 3, 4, 4},
  };
  // Both stored values rise when they are equal and below 4: 2 and 2 become 3 and 3. With 1 and 3
  // only the first moves, to 2, since level 3 was already unlocked.
  for (const auto& c : cases) {
    Mod_selection::mod = c.mod;
    const char* ck = c.mod ? "c2" : "c1";
    const char* lk = c.mod ? "l2" : "l1";
    prefs::set_int(ck, c.c);
    prefs::set_int(lk, c.l);
    start_race();
    level().Levelcomplete();  // bound to both the reward and the progress
    // Read without running a frame: progress must be stored by the time Levelcomplete returns,
    // long before the reward is due.
    EXPECT_EQ(prefs::get_int(ck, -1), c.want_c) << c.c << "/" << c.l;
    EXPECT_EQ(prefs::get_int(lk, -1), c.want_l) << c.c << "/" << c.l;
  }
}

TEST_F(RaceSpine, FailureSilencesReleasesTheGasAndShowsThePanel) {
  // A level other than 0 is needed here, or a silenced source could not be told from one that was
  // silent already.
  Main_menu::sound_value = 0.8f;
  start_race();
  gm().acclerate(true);
  level().Levelfail();
  frames(59);
  EXPECT_FALSE(uim().fail_pannel->active_self());
  // The gas stays pressed through the delay and is let go in the same frame that shows the panel.
  EXPECT_TRUE(gm().acclelerate->pressed);
  frames(1);
  EXPECT_TRUE(uim().fail_pannel->active_self());
  EXPECT_FALSE(gm().acclelerate->pressed);
  EXPECT_EQ(gm().button_click_sound->volume, 0);
  EXPECT_FLOAT_EQ(gm().succ->volume, 0.8f);
  EXPECT_EQ(uim().loos->plays, 1);
}

TEST_F(RaceSpine, SkipTurnsAFailureIntoACompletion) {
  start_race();
  level().Levelfail();
  wait(1);
  uim().skip();
  EXPECT_FALSE(uim().fail_pannel->active_self());
  // Skipping hides the fail panel and stores the progress at once, but the completion panel and
  // the 500 coins still take their own second.
  EXPECT_EQ(prefs::get_int("c1", 0), 1);
  wait(1);
  EXPECT_TRUE(uim().comp_pannel->active_self());
  EXPECT_EQ(coin(), 500);
}

TEST_F(RaceSpine, PauseFreezesAndLeavingThroughLoadingRestoresTimeScale) {
  start_race();
  uim().onpuseclick();
  EXPECT_EQ(world().time_scale(), 0);
  EXPECT_TRUE(uim().pause->active_self());
  uim().loading_("ClassicMenu");
  // The scale is back at 1 as soon as loading_ returns, not when the next scene arrives.
  EXPECT_EQ(world().time_scale(), 1);
  EXPECT_TRUE(uim().loading->active_self());
  wait(1);
  frames(3);
  EXPECT_EQ(world().active_scene_name(), "ClassicMenu");
  EXPECT_EQ(world().time_scale(), 1);
}

TEST_F(RaceSpine, ResumeWithAnEmptyResumeEventFiresNothing) {
  start_race();
  int paused = 0;
  level().onpause.bind("count", [&] { ++paused; });
  // With no handler left on pause_end, resume must not fall back on onpause: the count of 1 comes
  // from the pause click alone.
  level().pause_end.clear();
  uim().onpuseclick();
  uim().resume();
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(world().time_scale(), 1);
  EXPECT_FALSE(uim().pause->active_self());
}

TEST_F(RaceSpine, InterfaceSoundsFollowTheClassicSoundLevel) {
  start_race();  // the classic menu has not run: its sound level is 0
  for (auto* s : {gm().button_click_sound.get(), gm().succ.get(), gm().fail.get()}) EXPECT_EQ(s->volume, 0);
  Main_menu::sound_value = 0.5f;
  // Sound() carries the changed static value over to the sources.
  gm().Sound();
  EXPECT_FLOAT_EQ(gm().fail->volume, 0.5f);
}

TEST_F(RaceSpine, MapCameraKeepsItsOffsetWhileTheCarFalls) {
  start_race();
  auto* car = gm().player.get();
  for (int i = 0; i < 10; ++i) {
    // The car moves on all three axes and drops 3 units a frame, so a camera that ignored height
    // would fail at the first check.
    car->set_position(car->position() + engine::Vec3(1, -3, 0.5f));
    frames(1);
    engine::Vec3 d = gm().map_cam->position() - car->position();
    EXPECT_NEAR(d.x, gm().offset.x, 1e-4);
    EXPECT_NEAR(d.y, gm().offset.y, 1e-4);
    EXPECT_NEAR(d.z, gm().offset.z, 1e-4);
  }
}

TEST_F(RaceSpine, ContinueRaisesTheGarageUnlockCounterEveryTime) {
  start_race();
  uim().scene_name = "Garage";
  uim().continuelondon();
  EXPECT_EQ(prefs::get_int("showlondonlevel", 0), 1);
  EXPECT_EQ(prefs::get_string("CompletePer"), "true");
  EXPECT_TRUE(uim().loading->active_self());
  wait(1);
  frames(3);
  EXPECT_EQ(world().active_scene_name(), "Garage");
  // A replay raises it again: two completed runs leave levels 1 and 2 playable.
  start_race();
  // The reloaded scene has a new UIManager, so the destination has to be set again.
  uim().scene_name = "Garage";
  uim().continuelondon();
  EXPECT_EQ(prefs::get_int("showlondonlevel", 0), 2);
  // The other two chapters count under their own keys: each goes from 0 to 1, untouched by
  // London's 2.
  uim().continueshangai();
  uim().continueCapetown();
  EXPECT_EQ(prefs::get_int("showshangaileevel", 0), 1);
  EXPECT_EQ(prefs::get_int("showcapetownlevels", 0), 1);
}

TEST_F(RaceSpine, OperationsOnAStalePublishedInstanceDoNothing) {
  start_race();
  world().change_scene_now(5);  // the race scene is gone, its instances are stale
  // The published instances turn false once their objects are gone, so callers can test them
  // before use.
  EXPECT_FALSE(GameManager::instance);
  EXPECT_FALSE(LEVEL::instance);
  auto& leftover = world().create_object("leftover").add_component<UIManager>();
  leftover.skip();  // no LEVEL, no fail panel: nothing to do, nothing breaks
  EXPECT_EQ(coin(), 0);
}

TEST_F(RaceSpine, OffPlayerCanvasHidesTheChosenCarsInterface) {
  prefs::set_int("selectedcar", 1);
  start_race();
  gm().off_palyer_canvas();
  EXPECT_FALSE(gm().playerscanvas[1]->active_self());
  EXPECT_TRUE(gm().playerscanvas[0]->active_self());
  auto& marker = world().create_object("marker");
  marker.set_position({5, 1, 9});
  gm().setplayerposition(&marker);
  EXPECT_EQ(gm().Getplayer()->position(), engine::Vec3(5, 1, 9));
}

}  // namespace
