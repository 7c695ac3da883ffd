// Environments and levels: the lock refresh, the chapter shrink, level choices, scene loads
// and the level map.
#include <functional>

#include "game/garage/Uiwaypoint.h"
#include "platform/ui/scene_loader.h"
#include "tests/garage/garage_fixture.h"

namespace garage_test {
namespace {

// Registers its scenes in the constructor. A test that calls reset_world() before loading one must
// call add_scenes() again, as the level choice test does.
class Levels : public GarageTest {
 protected:
  Levels() { add_scenes(); }
  void add_scenes() {
    for (auto [i, name] :
         {std::pair{2, "London"}, {3, "Shanghai"}, {4, "CapeTown"}, {8, "SampleScene"}, {9, "DesertEnv"}})
      world().scenes().add(i, name, [](engine::World& w) { w.create_object("Race Scene Content"); });
  }
  // Call it after start(), because it hangs the loader on cm. The screen starts hidden, so a test
  // can see LevelSelect() bring it up.
  ui::SceneLoader& add_loader() {
    auto& screen = world().create_object("Loading Screen");
    screen.set_active(false);
    auto& loader = world().create_object("Loader").add_component<ui::SceneLoader>();
    loader.screen = &screen;
    loader.bar = &world().create_object("Bar").add_component<ui::Image>();
    cm->Loading = &loader;
    return loader;
  }
};

TEST_F(Levels, EachCounterOpensTheButtonsUpToIt) {
  struct Case {
    int counter;  // -1: never stored
    int open;     // buttons 0..open are open
  };
  // A counter of 2 opens buttons 0, 1 and 2 and leaves the locks on 3 and 4. A counter of 9 opens
  // all five, and -3 closes even button 0. The never-stored case must stay first: reset_world()
  // keeps the stored preferences, so later in the list it would read the counter of the case
  // before it.
  for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{9, 4}, Case{-3, -1}}) {
    SCOPED_TRACE(c.counter);
    reset_world();
    if (c.counter != -1) prefs::set_int("showshangaileevel", c.counter);
    start();
    for (int b = 0; b < 5; ++b) {
      bool open = b <= c.open;
      EXPECT_EQ(cm->shangailevelbtn[b]->interactable, open) << b;
      EXPECT_EQ(shown(cm->Shangailevellock[b]), !open) << b;
      // The other environments keep their own counters.
      EXPECT_EQ(cm->londonLevelButtons[b]->interactable, b == 0) << b;
      EXPECT_EQ(cm->capetownlevelbutton[b]->interactable, b == 0) << b;
    }
  }
}

TEST_F(Levels, ChoosingAnEnvironmentShowsItsListAtOnceAndShrinksTheChoiceAway) {
  start();
  cm->ChapterPanel->set_active(true);
  cm->SelectChapter(1);
  EXPECT_EQ(prefs::get_int("Chapt"), 1);
  EXPECT_TRUE(shown(cm->LevelSelectionpanel[1]));
  // The two waits bracket the shrink: at 0.15 s it is still running, and at 0.32 s in total it has
  // ended.
  wait(0.15);
  float z = cm->ChapterPanel->local_scale().z;
  EXPECT_GT(z, 0.01f);
  EXPECT_LT(z, 0.99f);
  // The fade follows the scale the frame began with: the tween moves it after the frame's work.
  float alpha = cm->ChapterPanel->get_component<ui::CanvasGroup>()->alpha;
  EXPECT_GT(alpha, z);
  EXPECT_LT(alpha, 1);
  EXPECT_TRUE(shown(cm->ChapterPanel));
  wait(0.17);
  // The end of the shrink hides the panel, not SelectChapter() itself, which is why the panel was
  // still shown at 0.15 s.
  EXPECT_FALSE(shown(cm->ChapterPanel));
  // Back from the list brings the choice back at full size.
  cm->Back();
  EXPECT_TRUE(shown(cm->ChapterPanel));
  EXPECT_EQ(cm->ChapterPanel->local_scale(), engine::Vec3(1));
  EXPECT_FALSE(shown(cm->LevelSelectionpanel[1]));
}

TEST_F(Levels, BackRightAfterChoosingKeepsTheChoiceOnScreen) {
  start();
  cm->ChapterPanel->set_active(true);
  cm->SelectChapter(0);
  wait(0.1);
  cm->Back();  // while the shrink still runs
  // Long enough for the shrink to have run out. If Back() left it running, it would go on to
  // flatten the panel and hide it again.
  wait(0.5);
  EXPECT_TRUE(shown(cm->ChapterPanel));
  EXPECT_EQ(cm->ChapterPanel->local_scale(), engine::Vec3(1));
  EXPECT_FALSE(shown(cm->LevelSelectionpanel[0]));
}

TEST_F(Levels, AChapterIndexOutsideTheListsIsBroughtIntoRange) {
  start();
  // There are three lists, so 7 becomes 2. The correction is logged once, with the raw value and
  // the range.
  cm->SelectChapter(7);
  EXPECT_TRUE(shown(cm->LevelSelectionpanel[2]));
  EXPECT_EQ(count_log("\"Chapt\" = 7 is outside 0..2; using 2"), 1);
}

TEST_F(Levels, ALevelChoiceStoresTheIndexAndTheCityLoadsItsScene) {
  struct Case {
    // The operations take the manager as a parameter because each case starts its own garage; a
    // captured cm would belong to an earlier one.
    std::function<void(CanvasManager&)> choose;
    const char* key;
    std::function<void(CanvasManager&)> load;
    const char* scene;
  };
  const Case cases[] = {
      {[](CanvasManager& m) { m.SelectLondonLevel(3); }, "londonlevel",
       [](CanvasManager& m) { m.SetEnvironmentLondon(); }, "London"},
      {[](CanvasManager& m) { m.SelectShangaiLevel(3); }, "shangailevel",
       [](CanvasManager& m) { m.SetEnvironmentShangai(); }, "Shanghai"},
      {[](CanvasManager& m) { m.SelectCapetownLevel(3); }, "Capetownlevel",
       [](CanvasManager& m) { m.SetEnvironmentCapetown(); }, "CapeTown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    reset_world();
    add_scenes();
    start();
    c.choose(*cm);
    EXPECT_EQ(prefs::get_int(c.key), 3);
    // Choosing a level only stores its index. The scene load is this separate call, which shows
    // the loading panel at once and changes the scene by the next frame.
    c.load(*cm);
    EXPECT_TRUE(shown(cm->Mineloading));
    frames(1);
    EXPECT_EQ(world().active_scene_name(), c.scene);
  }
}

TEST_F(Levels, TheDirectLoadGoesToCapeTown) {
  start();
  cm->sceneload();
  frames(1);
  EXPECT_EQ(world().active_scene_name(), "CapeTown");
}

TEST_F(Levels, ADownloadableLevelWaitsForBothBundles) {
  start();
  auto& loader = add_loader();
  // LevelSelect() copies this number to "Levels". Here 7 leads to DesertEnv, while the next test,
  // with no number stored, gets 0 and SampleScene.
  prefs::set_int("LevelLock", 7);
  forget_sounds();
  cm->LevelSelect();  // nothing downloaded, and no downloader in this garage: nothing to show
  EXPECT_EQ(prefs::get_int("Levels"), 7);
  // The start sound plays even though nothing can be loaded yet.
  EXPECT_EQ(clips(), (std::vector<std::string>{"levelstart"}));
  prefs::set_int("Envv", 1);
  cm->LevelSelect();
  // One flag is not enough: "Envv" and "EnvvDesert" must both be 1 before the loader starts, even
  // though the level needs only one scene.
  EXPECT_FALSE(loader.loading);
  prefs::set_int("EnvvDesert", 1);
  cm->LevelSelect();
  EXPECT_TRUE(loader.loading);
  EXPECT_EQ(loader.sceneName, "DesertEnv");
}

TEST_F(Levels, WithBothBundlesTheWinterSceneLoadsBehindTheLoadingScreen) {
  start();
  auto& loader = add_loader();
  prefs::set_int("Envv", 1);
  prefs::set_int("EnvvDesert", 1);
  cm->LevelSelect();
  EXPECT_EQ(prefs::get_int("Levels"), 0);  // "LevelLock" was never written
  EXPECT_TRUE(loader.screen->active_self());
  EXPECT_EQ(loader.sceneName, "SampleScene");
  // Ten frames are enough for the bar to move but not for the scene to change; the further second
  // covers the rest of the load.
  frames(10);
  EXPECT_NE(world().active_scene_name(), "SampleScene");  // the screen stays up a moment first
  EXPECT_GT(loader.bar->fillAmount, 0);
  wait(1.0);
  EXPECT_EQ(world().active_scene_name(), "SampleScene");
}

TEST_F(Levels, TheLevelMapOpensItsLevelAfterTheWaitAndSoundsOnce) {
  start();
  Uiwaypoint* map = nullptr;
  ui::Button* level = nullptr;
  world().build([&] {
    auto& o = world().create_object("Level Map");
    map = &o.add_component<Uiwaypoint>();
    level = &world().create_object("Level 1").add_component<ui::Button>();
    level->interactable = false;
    auto& unlock = world().create_object("Unlock").add_component<anim::Animator>();
    unlock.set_enabled(false);
    // The three lists share an index: after DestinatedTimeLock[0], 3 s, the map enables
    // LockAnimator[0] and makes LevelBtns[0] interactable. Both start switched off so that the
    // change can be seen.
    map->LockAnimator = {&unlock};
    map->DestinatedTimeLock = {3};
    map->LevelBtns = {level};
  });
  forget_sounds();
  wait(3.0);
  EXPECT_FALSE(level->interactable);
  // At 3.0 s the button is still closed, and the next two frames carry the clock past the limit.
  frames(2);
  EXPECT_TRUE(level->interactable);
  EXPECT_TRUE(map->LockAnimator[0]->enabled());
  EXPECT_EQ(count_clip("levelunlock"), 1);
  // Closing the button by hand shows that the map opens it again later, while the unlock sound
  // stays at one play.
  level->interactable = false;
  wait(3.1);
  EXPECT_TRUE(level->interactable);  // again, silently
  EXPECT_EQ(count_clip("levelunlock"), 1);
}

TEST_F(Levels, TheLevelMapMarksTheStoredLevel) {
  prefs::set_int("LevelLock", 2);
  start();
  Uiwaypoint* map = nullptr;
  SceneObject* marker = nullptr;
  world().build([&] {
    map = &world().create_object("Level Map").add_component<Uiwaypoint>();
    marker = &world().create_object("Marker");
    marker->add_component<anim::Animator>();
    std::vector<engine::Ref<SceneObject>> points;
    for (int k = 0; k < 3; ++k) {
      auto& p = world().create_object("Point");
      p.set_local_position(engine::Vec3(10.0f * static_cast<float>(k), 0, 0));
      points.emplace_back(&p);
    }
    map->set_map(points, marker);
    // One time for each level: the length of this list sets the range allowed for "LevelLock", so
    // 2 needs three entries.
    map->DestinatedTimeLock = {1, 1, 1};
  });
  frames(1);
  EXPECT_EQ(map->waypointIndex, 2);
  EXPECT_TRUE(marker->get_component<anim::Animator>()->GetBool("2"));
  // The points lie at x = 0, 10 and 20. With level 2 stored the marker stands on point 1, the one
  // before it, while the animator flag is named after the level itself.
  EXPECT_EQ(marker->local_position(), engine::Vec3(10, 0, 0));
}

TEST_F(Levels, AStoredLevelWithoutAWaitingTimeIsLoggedAndLeavesTheMapAlone) {
  prefs::set_int("LevelLock", -2);
  start();
  Uiwaypoint* map = nullptr;
  world().build([&] {
    map = &world().create_object("Level Map").add_component<Uiwaypoint>();
    map->DestinatedTimeLock = {0.1f};
  });
  wait(1);
  // The index keeps the raw -2; only the lookup of the waiting time uses the corrected 0.
  EXPECT_EQ(map->waypointIndex, -2);
  // One time gives the range 0..0. The message appears once although the map has run for a whole
  // second of frames.
  EXPECT_EQ(count_log("\"LevelLock\" = -2 is outside 0..0; using 0"), 1);
}

}  // namespace
}  // namespace garage_test
