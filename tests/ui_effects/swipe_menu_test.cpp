// The swipe carousel: snap positions, easing onto the nearest item, paging by swipes with
// wrap-around, the item scaling and the level list's opening scroll.
#include <cmath>
#include <string>

#include "game/ui_effects/swipeMenu.h"
#include "platform/engine/log.h"
#include "platform/prefs/store.h"
#include "platform/ui/widgets.h"
#include "tests/support/fixture.h"

namespace {

class SwipeMenu : public testing_support::WorldTest {
 protected:
  void make(int items, bool level_list = false) {
    auto& w = world();
    w.build([&] {
      auto& list = w.create_object("List");
      for (int i = 0; i < items; ++i) w.create_object("Item " + std::to_string(i), &list);
      auto& bar_obj = w.create_object("Scrollbar");
      bar = &bar_obj.add_component<ui::Scrollbar>();
      menu = &list.add_component<swipeMenu>();
      menu->scrollbar = &bar_obj;
      menu->IsLevelSelection = level_list;
      menu->maxTime = 0.3f;
      menu->minSwipeDist = 100;
    });
    frames(1);
  }
  // Pointer down, held for `seconds`, up `dx` pixels to the side.
  void swipe(float dx, double seconds = 0.1) {
    world().input().queue_pointer({engine::PointerEvent::Kind::down, {960, 540}});
    frames(1);
    world().input().queue_pointer({engine::PointerEvent::Kind::move, {960 + dx, 540}});
    wait(seconds);
    world().input().queue_pointer({engine::PointerEvent::Kind::up, {960 + dx, 540}});
    frames(1);
  }
  // The scrollbar dragged to `v` and let go there.
  void drag_to(float v) {
    world().input().queue_pointer({engine::PointerEvent::Kind::down, {0, 0}});
    frames(1);
    bar->slide(v);
    frames(1);
    world().input().queue_pointer({engine::PointerEvent::Kind::up, {0, 0}});
    frames(1);
  }
  float scale_x(int i) { return world().find_object("Item " + std::to_string(i))->local_scale().x; }

  swipeMenu* menu = nullptr;
  ui::Scrollbar* bar = nullptr;
};

TEST_F(SwipeMenu, FiveItemsSnapAtQuarters) {
  make(5);
  EXPECT_EQ(menu->snap_positions(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  drag_to(0.3f);
  frames(120);
  EXPECT_NEAR(bar->value, 0.25f, 1e-3);
}

TEST_F(SwipeMenu, QuickSwipesPageAndWrapRound) {
  make(5);
  drag_to(1);
  frames(120);
  menu->PosVal = 4;
  swipe(-300);  // pointer moving left: the next item, after the last comes the first
  EXPECT_EQ(menu->PosVal, 0);
  EXPECT_EQ(engine::log().count("Right"), 1u);
  frames(120);
  EXPECT_NEAR(bar->value, 0, 1e-3);
  swipe(300);  // moving right: the previous item, before the first comes the last
  EXPECT_EQ(menu->PosVal, 4);
  EXPECT_EQ(engine::log().count("left"), 1u);
  EXPECT_EQ(engine::log().count("(300.00, 0.00, 0.00)"), 1u);
  frames(120);
  EXPECT_NEAR(bar->value, 1, 1e-3);
}

TEST_F(SwipeMenu, SlowOrShortMovesPageNothing) {
  make(5);
  menu->PosVal = 2;
  swipe(-300, 0.5);  // longer than maxTime
  swipe(-60);        // shorter than minSwipeDist
  EXPECT_EQ(menu->PosVal, 2);
}

TEST_F(SwipeMenu, CentredItemGrowsAndTheOthersShrink) {
  make(3);
  drag_to(0.5f);
  frames(120);
  EXPECT_NEAR(scale_x(1), 1, 1e-3);
  EXPECT_NEAR(scale_x(0), 0.8f, 1e-3);
  EXPECT_NEAR(scale_x(2), 0.8f, 1e-3);
  EXPECT_EQ(world().find_object("Item 0")->local_scale().z, 0);
  EXPECT_GT(engine::log().count("Current Selected Level1"), 0u);
}

TEST_F(SwipeMenu, LevelListOpensTowardsTheSecondItemFromFourLevelsOn) {
  for (int levels : {0, 3}) {
    reset_world();
    prefs::set_int("Levels", levels);
    make(5, true);
    frames(200);
    EXPECT_EQ(bar->value, 0) << levels << " levels: the list never scrolls by itself";
  }
  reset_world();
  prefs::set_int("Levels", 5);
  make(5, true);
  float first = bar->value;
  EXPECT_GT(first, 0) << "from the start";
  frames(200);
  // The pull towards the second item meets the snap back to the first, so it settles between
  // them and the opening scroll never ends.
  EXPECT_GT(bar->value, first);
  EXPECT_LT(bar->value, 0.25f);
  EXPECT_FALSE(menu->OneTime);
  EXPECT_NEAR(scale_x(0), 1, 1e-6) << "a level list does not scale its items";
}

TEST_F(SwipeMenu, TooFewItemsNeitherSnapNorPageOutOfRange) {
  make(1);
  bar->slide(0.4f);
  frames(30);
  EXPECT_FLOAT_EQ(bar->value, 0.4f) << "one item: nothing to snap to";
  menu->MoveRight();
  menu->MoveLeft();
  EXPECT_EQ(menu->PosVal, 0);

  reset_world();
  make(0);
  menu->MoveRight();
  menu->MoveLeft();
  frames(5);
  EXPECT_EQ(menu->PosVal, 0);
}

TEST_F(SwipeMenu, PagingAfterItemsWentAwayStaysInsideTheList) {
  make(5);
  menu->PosVal = 4;
  world().destroy(*world().find_object("Item 4"));
  world().destroy(*world().find_object("Item 3"));
  frames(1);
  menu->MoveLeft();
  EXPECT_EQ(menu->PosVal, 1);
  menu->PosVal = 4;
  menu->MoveRight();
  EXPECT_EQ(menu->PosVal, 0);
}

}  // namespace
