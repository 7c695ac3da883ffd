// The chapter choice, the chapters' level panels (locks, looks, highlight frames, the race
// start) and the name labels.
#include "game/classic_menu/player_name.h"
#include "tests/classic_menu/classic_fixture.h"

namespace {

using classic_test::ClassicMenu;

// Drives the two chapter panels through the chooser and checks what they show and what they save.
// open_levels() picks a chapter and steps one frame, after which expect_locks() and highlighted()
// read the level buttons and border frames. The preferences "l1" and "l2" hold the highest open
// level of each chapter, "c1" and "c2" the selected one, all counted from zero. The tests write
// them before the panel first shows, since that is when it takes them up.
class Chapters : public ClassicMenu {
 protected:
  Mod_selection& chooser() { return *world().find_component<Mod_selection>(); }
  void open_levels(int mod) {
    chooser().setmod(mod);
    frames(1);  // the level panel starts when it first shows
  }
  // unlocked is the highest open index, not a count: 2 opens levels 0, 1 and 2 and leaves 3 and 4
  // locked. A failed size check returns from this helper before anything is indexed.
  template <class Chapter>
  void expect_locks(Chapter& c, int unlocked) {
    ASSERT_EQ(c.levels.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const bool open = i <= unlocked;
      EXPECT_EQ(c.levels[i]->interactable, open) << i;
      EXPECT_EQ(c.pink[i]->active_self(), open) << i;
      EXPECT_EQ(c.white[i]->active_self(), !open) << i;
    }
  }
  // Gives the index of the one lit frame, -1 for none and -2 for several. With frames 0, 1 and 2
  // lit, shown goes 0, -2, -2, as it never returns to -1.
  template <class Chapter>
  int highlighted(Chapter& c) {
    int shown = -1;
    for (std::size_t i = 0; i < c.border.size(); ++i)
      if (c.border[i]->active_self()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
};

TEST_F(Chapters, AFreshInstallOffersOnlyTheFirstLevelOfChapterOne) {
  open_menu_named();
  open_levels(0);
  EXPECT_TRUE(chapter1().object().active_in_hierarchy());
  EXPECT_FALSE(chapter2().object().active_self());
  // The fallback is -1, so reading 0 proves that the panel stored its default selection.
  EXPECT_EQ(prefs::get_int("c1", -1), 0);
  EXPECT_EQ(highlighted(chapter1()), 0);
  expect_locks(chapter1(), 0);
}

TEST_F(Chapters, TheUnlockedLevelOpensEveryLevelUpToIt) {
  prefs::set_int("l1", 2);
  prefs::set_int("l2", 4);
  open_menu_named();
  open_levels(0);
  expect_locks(chapter1(), 2);
  open_levels(1);
  expect_locks(chapter2(), 4);
}

TEST_F(Chapters, ChoosingChapterTwoMovesTheMenuToItsLevelPanel) {
  open_menu_named();
  menu().setatate(2);
  chooser().setmod(1);
  EXPECT_EQ(Mod_selection::mod, 1);
  EXPECT_EQ(Main_menu::state, 3);
  EXPECT_EQ(shown_panel(), 3);
  EXPECT_TRUE(menu().back->active_self());
  EXPECT_TRUE(chapter2().object().active_self());
  EXPECT_FALSE(chapter1().object().active_self());
  EXPECT_EQ(Mod_selection::Instance(), &chooser());

  chooser().setmod(0);
  EXPECT_TRUE(chapter1().object().active_self());
  EXPECT_FALSE(chapter2().object().active_self());
}

TEST_F(Chapters, SelectingALevelStoresItAndMovesTheFrame) {
  open_menu_named();
  open_levels(1);
  chapter2().selectlevel(3);
  EXPECT_EQ(prefs::get_int("c2"), 3);
  // Chapter 1's panel has not shown, so its key must still be absent and the fallback comes back.
  EXPECT_EQ(prefs::get_int("c1", -1), -1);
  EXPECT_EQ(highlighted(chapter2()), 3);
}

TEST_F(Chapters, APanelOpensOnTheSavedSelection) {
  prefs::set_int("c2", 2);
  open_menu_named();
  open_levels(1);
  EXPECT_EQ(highlighted(chapter2()), 2);
  EXPECT_EQ(prefs::get_int("c2"), 2);
}

TEST_F(Chapters, AStoredSelectionOutsideTheFramesHighlightsTheNearestOne) {
  const struct {
    int stored, frame;
    const char* line;
  } cases[] = {{7, 4, "\"c1\" = 7 is outside 0..4; using 4"},
               {-1, 0, "\"c1\" = -1 is outside 0..4; using 0"}};
  for (const auto& c : cases) {
    prefs::set_int("c1", c.stored);
    engine::log().clear();
    open_menu_named();
    open_levels(0);
    EXPECT_EQ(highlighted(chapter1()), c.frame) << c.stored;
    // At least once, because the message may be logged on more than one read.
    EXPECT_GE(engine::log().count(c.line), 1u) << c.stored;
  }
}

TEST_F(Chapters, StartingALevelShowsTheOverlayAndLoadsTwoSecondsLater) {
  open_menu_named();
  open_levels(1);
  chapter2().loadscene();
  EXPECT_TRUE(chapter2().loading_pannel->active_self());
  // Stops a sixtieth of a second short of the two seconds, when the menu must still be the active
  // scene. The four frames after it carry the clock past the mark.
  wait(2.0 - 1.0 / 60);
  EXPECT_EQ(world().active_scene_name(), "ClassicMenu");
  frames(4);
  EXPECT_EQ(world().active_scene_name(), "Chapter2");
}

TEST_F(Chapters, TheChapterValueIsResetWhenAPanelStarts) {
  // Left-over values have to be planted here, after the fixture's reset and before the menu opens.
  level_chap1::ch1_level = 3;
  level_chap2::ch2_level = 2;
  open_menu_named();
  open_levels(0);
  EXPECT_EQ(level_chap1::ch1_level, 0);
  EXPECT_EQ(level_chap2::ch2_level, 2);  // chapter 2's panel has not shown yet
  open_levels(1);
  EXPECT_EQ(level_chap2::ch2_level, 0);
}

TEST_F(Chapters, EveryNameLabelShowsTheSavedName) {
  open_menu_named("GUEST001");
  auto labels = world().find_components<player_name>();
  // Without this check an empty list would let the loop pass with nothing compared.
  ASSERT_FALSE(labels.empty());
  for (auto* l : labels) EXPECT_EQ(l->txt->text, "GUEST001");
}

}  // namespace
