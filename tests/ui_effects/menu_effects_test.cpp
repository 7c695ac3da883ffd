// The interface effects as the garage and the classic menu place them: each is in the built
// scene, wired to what the player sees, and moves it over the frames that follow.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/garage/CanvasManager.h"
#include "game/garage/SoundManager.h"
#include "game/garage/UiCustumization.h"
#include "game/online/LoadAssetBundle.h"
#include "game/online/LoadAssetBundleDesert.h"
#include "game/ui_effects/AllPanels.h"
#include "game/ui_effects/ButtonAnimate.h"
#include "game/ui_effects/PanelGridView.h"
#include "game/ui_effects/element_space.h"
#include "game/ui_effects/rotate.h"
#include "game/ui_effects/swipeMenu.h"
#include "platform/ui/scene_loader.h"
#include "tests/classic_menu/classic_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
namespace fx = game::ui_effects;

// The garage's index in the build list, as change_scene_now takes it.
constexpr int kGarage = 1;

class MenuEffects : public classic_test::ClassicMenu {
 protected:
  void SetUp() override {
    ClassicMenu::SetUp();
    // These instances are statics and outlast a test's world. Clearing them keeps one test's scene
    // objects out of the next, and makes the null check in open_garage speak for the scene just
    // opened.
    SoundManager::instance.reset();
    CanvasManager::instance.reset();
    UiCustumization::instance.reset();
    LoadAssetBundle::instance.reset();
    LoadAssetBundleDesert::instance.reset();
  }

  // A returning player: named, the first-run grants already paid.
  void open_garage() {
    prefs::set_string("PlayerName", "Ace");
    prefs::set_int("assigncoin", 2);
    // A failed ASSERT returns from this helper but does not end the calling test.
    ASSERT_TRUE(world().change_scene_now(kGarage));
    frames(1);
    ASSERT_NE(CanvasManager::instance.get(), nullptr);
  }
  CanvasManager& cm() { return *CanvasManager::instance; }

  // The object at `path` under `root`, each step a child's name.
  static SceneObject& at(SceneObject& root, std::initializer_list<std::string_view> path) {
    SceneObject* o = &root;
    for (std::string_view name : path) {
      SceneObject* next = o->child(name);
      // A missing step marks the test failed but still returns the last object found, so callers
      // get a valid reference instead of a crash. Later failures on that object may only echo this
      // one.
      EXPECT_NE(next, nullptr) << "no " << name << " under " << o->name();
      if (!next) return *o;
      o = next;
    }
    return *o;
  }
  SceneObject& canvas() { return *world().find_object("Canvas"); }
  // Clicks the button on `o` as a player would: only when it can be clicked.
  static void press(SceneObject& o) {
    auto* b = o.get_component<ui::Button>();
    ASSERT_NE(b, nullptr) << o.name();
    // click() must report that it took the press, so a hidden or locked button fails here and not
    // in some later check.
    EXPECT_TRUE(b->click()) << o.name();
  }

  // How far `o` turns over `seconds`, in degrees (less than half a turn).
  float degrees_turned(const SceneObject& o, double seconds) {
    const engine::Quat before = o.local_rotation();
    wait(seconds);
    // The turn between the two rotations is a quaternion whose w is the cosine of half the angle:
    // for 45 degrees w is about 0.924, and twice its arc cosine is 45 again. The absolute value is
    // needed because q and -q are the same rotation, and the minimum because rounding can push w
    // just past 1, where acos gives NaN.
    const engine::Quat turn = o.local_rotation() * glm::inverse(before);
    return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(turn.w))));
  }
  static float distance_from_home(const SceneObject& o) {
    return glm::length(fx::world_position(o) - o.get_component<ButtonAnimate>()->CurrentTransform);
  }
  static bool carries_slide(const SceneObject& o) {
    // The parents count too, since a slide on any of them would carry the object along.
    for (const SceneObject* p = &o; p; p = p->parent())
      if (p->get_component<ButtonAnimate>()) return true;
    return false;
  }
};

// Buttons that slide in: where they come from and where they end.
struct Slide {
  std::vector<std::string> path;  // under the canvas
  ButtonAnimate::Direction from;
  engine::Vec2 home;  // the editor's place
};

void expect_slid_in(const std::vector<Slide>& slides, SceneObject& canvas,
                    const std::function<void(double)>& wait) {
  // Call this one frame after the buttons appear: the first pass expects each still more than 500
  // units out on its side. It checks them all before the single wait, as waiting for each in turn
  // would let the later ones arrive unseen.
  for (const Slide& s : slides) {
    SceneObject* o = &canvas;
    // Once a step is missing the rest of the path is skipped, and the assertion below reports it.
    // The second pass needs no such guard, because a failure here has already left the function.
    for (const std::string& name : s.path) o = o ? o->child(name) : nullptr;
    ASSERT_NE(o, nullptr) << s.path.back();
    SCOPED_TRACE(o->name());
    auto* slide = o->get_component<ButtonAnimate>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->DirectionType, s.from);
    // One frame in, still most of the way out on its side.
    const Vec3 away = fx::world_position(*o) - slide->CurrentTransform;
    switch (s.from) {
      case ButtonAnimate::left:
        EXPECT_LT(away.x, -500);
        break;
      case ButtonAnimate::right:
        EXPECT_GT(away.x, 500);
        break;
      case ButtonAnimate::top:
        EXPECT_GT(away.y, 500);
        break;
      case ButtonAnimate::bottom:
        EXPECT_LT(away.y, -500);
        break;
    }
  }
  wait(1.0);
  for (const Slide& s : slides) {
    SceneObject* o = &canvas;
    for (const std::string& name : s.path) o = o->child(name);
    SCOPED_TRACE(o->name());
    auto* w = o->get_component<ui::Widget>();
    // The first pass measures from the home the slide itself recorded; this one compares with the
    // place written in the test, so a wrongly recorded home shows up here.
    EXPECT_NEAR(w->anchored_position.x, s.home.x, 0.01f);
    EXPECT_NEAR(w->anchored_position.y, s.home.y, 0.01f);
  }
}

TEST_F(MenuEffects, TheGaragesMainButtonsSlideInWhenItOpens) {
  open_garage();
  expect_slid_in({{{"Main Panel", "Play"}, ButtonAnimate::left, {-540, 10}},
                  {{"Main Panel", "Settings"}, ButtonAnimate::left, {-540, -125}},
                  {{"Main Panel", "Classic Menu"}, ButtonAnimate::left, {-540, -230}},
                  {{"Main Panel", "More Games"}, ButtonAnimate::bottom, {-672, -335}},
                  {{"Main Panel", "Rate"}, ButtonAnimate::bottom, {-408, -335}},
                  {{"Main Panel", "Daily Reward"}, ButtonAnimate::right, {700, -130}}},
                 canvas(), [this](double s) { wait(s); });
}

TEST_F(MenuEffects, TheShowroomsButtonsSlideInOnItsFirstOpeningAndTheUpgradeColumnStaysPut) {
  open_garage();
  // Lets the main panel's own slides finish before the column's resting places are read.
  wait(1.0);
  // The column ModificationShow moves by a step from where it finds it: nothing may move it.
  std::vector<SceneObject*> column;
  for (auto* f : {&cm().ModificationPanel, &cm().BuyModificationPanel, &cm().SusBtn, &cm().ChamBtn,
                  &cm().RimBtn, &cm().PaintBtn, &cm().NeonBtn, &cm().EngineBtn, &cm().Title, &cm().LeftBtn})
    column.push_back(f->get());
  std::vector<float> rest;
  for (auto* o : column) {
    EXPECT_FALSE(carries_slide(*o)) << o->name();
    rest.push_back(fx::local_position(*o).x);
  }

  // The slides start as the showroom opens. One frame runs here and none after the Next press
  // below, so expect_slid_in still sees the buttons far out.
  press(at(canvas(), {"Main Panel", "Play"}));
  frames(1);
  SceneObject& room = *cm().CarSelectionpanel;
  ASSERT_TRUE(room.active_self());
  // The upgrades opened while the arrows are still coming in.
  press(*cm().NxtBtn);
  expect_slid_in({{{"Car Selection Panel", "Previous"}, ButtonAnimate::left, {-440, 0}},
                  {{"Car Selection Panel", "Next"}, ButtonAnimate::right, {440, 0}},
                  {{"Car Selection Panel", "Select"}, ButtonAnimate::bottom, {0, -380}}},
                 canvas(), [this](double s) { wait(s); });
  // Exactly one step of 850 from the place noted before the showroom opened. A slide acting on the
  // column, or on a parent of it, would leave some other distance.
  for (std::size_t i = 0; i < column.size(); ++i)
    EXPECT_NEAR(fx::local_position(*column[i]).x, rest[i] + 850, 0.01f) << column[i]->name();
}

TEST_F(MenuEffects, TheGaragesPanelsPopInWhenTheyOpen) {
  prefs::set_int("coin", 0);  // short of the next car's price
  open_garage();
  wait(1.0);
  // Both parts are functions because the garage is loaded anew after each case: the panels must be
  // looked up in the scene then running, not when the table is built.
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<SceneObject&()> panel;
  };
  const Case cases[] = {
      {"settings",
       [&] {
         press(at(canvas(), {"Main Panel", "Settings"}));
       },
       [&]() -> SceneObject& { return at(*cm().SettingPanel, {"Box"}); }},
      {"daily reward",
       [&] {
         press(at(canvas(), {"Main Panel", "Daily Reward"}));
       },
       [&]() -> SceneObject& { return *cm().DailyRewardPanel; }},
      {"exit prompt",
       [&] {
         press(at(canvas(), {"Top Bar", "Back Button"}));
       },
       [&]() -> SceneObject& { return *cm().ExitPanel; }},
      {"not enough coins",
       [&] {
         press(at(canvas(), {"Main Panel", "Play"}));
         frames(1);
         press(at(canvas(), {"Car Selection Panel", "Next"}));
         frames(1);
         press(at(*cm().BuyPanel, {"Buy"}));
       },
       [&]() -> SceneObject& { return *cm().NoenoughCoins; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    SceneObject& panel = c.panel();
    EXPECT_TRUE(panel.active_in_hierarchy());
    // No frame has run since the last press, so the panel must be at a tenth already on the frame
    // it opens, with no flash at full size.
    EXPECT_FLOAT_EQ(panel.local_scale().x, 0.1f);
    frames(2);
    EXPECT_GT(panel.local_scale().x, 0.1f);
    EXPECT_LT(panel.local_scale().x, 1);
    wait(0.2);
    EXPECT_FLOAT_EQ(panel.local_scale().x, 1);
    // Back to the bare main panel for the next case.
    world().change_scene_now(kGarage);
    frames(1);
    wait(1.0);
  }
}

TEST_F(MenuEffects, TheGaragesCoinsTurntableAndLoadingSpinnersTurn) {
  open_garage();
  SceneObject& coin = at(canvas(), {"Top Bar", "Coin Icon"});
  // A quarter of a second at 180 degrees a second. The fast spinners are measured over short spans
  // because degrees_turned reads the shorter way round: the loading spinner's 240 degrees in a
  // full second would come out as 120.
  EXPECT_NEAR(degrees_turned(coin, 0.25), 45, 1);
  EXPECT_NEAR(degrees_turned(*world().find_object("Turntable"), 1), 12, 0.5);

  // The scene loader's screen, while the classic menu loads.
  SceneObject& screen = *cm().Loading->screen;
  SceneObject& spinner = at(screen, {"Spinner"});
  press(at(canvas(), {"Main Panel", "Classic Menu"}));
  frames(1);
  ASSERT_TRUE(screen.active_self());
  EXPECT_NEAR(degrees_turned(spinner, 0.25), 60, 1);

  // The press above set the classic menu loading, so the garage is opened afresh before its second
  // loading screen is shown by hand.
  ASSERT_TRUE(world().change_scene_now(kGarage));
  frames(1);
  SceneObject& mine = *cm().Mineloading;
  mine.set_active(true);
  EXPECT_NEAR(degrees_turned(at(mine, {"Spinner"}), 0.25), 60, 1);
}

TEST_F(MenuEffects, TheEnvironmentChoiceIsACarouselPagedByItsArrowsAndBySwipes) {
  open_garage();
  press(at(canvas(), {"Main Panel", "Play"}));
  frames(1);
  press(at(canvas(), {"Car Selection Panel", "Select"}));
  frames(1);
  SceneObject& chapters = *cm().ChapterPanel;
  ASSERT_TRUE(chapters.active_self());
  SceneObject& list = at(chapters, {"Environments"});
  auto* menu = list.get_component<swipeMenu>();
  ASSERT_NE(menu, nullptr);
  // The scrollbar's value is the carousel's position from 0 to 1. Four cards put the stops at 0,
  // 1/3, 2/3 and 1.
  auto* bar = menu->scrollbar->get_component<ui::Scrollbar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(list.children().size(), 4u);
  auto list_x = [&] { return list.get_component<ui::Widget>()->anchored_position.x; };
  // The centred card is at full size and the others at 0.8, so the scales tell which card is in
  // the middle.
  auto card_scale = [&](const char* name) { return at(list, {name}).local_scale().x; };

  wait(1.0);
  EXPECT_NEAR(card_scale("London"), 1, 0.01f);
  EXPECT_NEAR(card_scale("Shanghai"), 0.8f, 0.01f);

  press(at(chapters, {"Next"}));
  // Three frames in, the bar is between the first stop and the second: paging eases there and does
  // not jump.
  frames(3);
  EXPECT_GT(bar->value, 0);
  EXPECT_LT(bar->value, 1.0f / 3);
  wait(1.0);
  EXPECT_NEAR(bar->value, 1.0f / 3, 1e-3);
  EXPECT_NEAR(list_x(), -520, 2);  // a card's width apart, eased to within a pixel or so
  EXPECT_NEAR(card_scale("Shanghai"), 1, 0.01f);
  EXPECT_NEAR(card_scale("London"), 0.8f, 0.01f);

  // A quick swipe to the left over the centred card pages on and clicks nothing.
  const engine::Vec2 centre = world().input().screen_size() * 0.5f;
  world().input().queue_pointer({engine::PointerEvent::Kind::down, centre});
  frames(1);
  world().input().queue_pointer({engine::PointerEvent::Kind::move, centre - engine::Vec2(400, 0)});
  // The pointer stays down, 400 pixels to the left, for these frames and is then released there.
  // The page goes from 1 to 2, and the chapter panel still being open shows that the release did
  // not choose the card.
  frames(5);
  world().input().queue_pointer({engine::PointerEvent::Kind::up, centre - engine::Vec2(400, 0)});
  frames(1);
  EXPECT_EQ(menu->PosVal, 2);
  EXPECT_TRUE(chapters.active_self());
  wait(1.0);
  EXPECT_NEAR(bar->value, 2.0f / 3, 1e-3);
  EXPECT_NEAR(list_x(), -1040, 2);

  // Back past the first card comes the last.
  for (int i = 0; i < 3; ++i) press(at(chapters, {"Previous"}));
  wait(1.5);
  EXPECT_NEAR(bar->value, 1, 1e-3);
  EXPECT_NEAR(card_scale("Winter Desert"), 1, 0.01f);
}

TEST_F(MenuEffects, TheClassicMenusMainButtonsSlideInFromTheRight) {
  open_menu_named();
  expect_slid_in({{{"Main Panel", "Play"}, ButtonAnimate::right, {560, 140}},
                  {{"Main Panel", "Shop"}, ButtonAnimate::right, {560, 10}},
                  {{"Main Panel", "Free Coins"}, ButtonAnimate::right, {560, -110}},
                  {{"Main Panel", "Garage"}, ButtonAnimate::right, {560, -230}}},
                 canvas(), [this](double s) { wait(s); });
}

TEST_F(MenuEffects, TheClassicPanelsLieOnAGridTheViewSlidesOver) {
  struct Case {
    engine::Vec2 screen;
    Vec3 cars, chapters, levels;
  };
  // On the smaller screen the panels are 2420 apart across and 1080 apart up, wider than the
  // screen itself, so neighbours stay out of sight.
  const Case cases[] = {
      {{1920, 1080}, {1920, 0, 0}, {1920, 1080, 0}, {0, 1080, 0}},
      {{1280, 720}, {2420, 0, 0}, {2420, 1080, 0}, {0, 1080, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    world().input().set_screen_size(c.screen);
    open_menu_named();
    // Noted before the view moves, to show later that the main panel did not follow it.
    const Vec3 main_at = fx::local_position(panel(0));
    auto* grid = canvas().get_component<AllPanels>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->MainPanel.get(), &panel(0));
    EXPECT_EQ(fx::local_position(panel(1)), c.cars);
    EXPECT_EQ(fx::local_position(panel(2)), c.chapters);
    EXPECT_EQ(fx::local_position(panel(3)), c.levels);

    // The car selection slides in from its place on the grid, the rest moving with it.
    press(at(panel(0), {"Play"}));
    frames(2);
    const float x = fx::local_position(panel(1)).x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, c.cars.x);
    wait(1.0);
    EXPECT_EQ(fx::local_position(panel(1)), Vec3(0));
    // With the car panel in the middle, the chapter panel is at its grid place less the car
    // panel's: (1920, 1080) - (1920, 0) = (0, 1080) in the first case. After Continue the two swap
    // roles and the car panel lies at (0, -1080).
    EXPECT_EQ(fx::local_position(panel(2)), c.chapters - c.cars);
    EXPECT_EQ(fx::local_position(panel(0)), main_at);  // the main panel stays where it is

    press(at(panel(1), {"Continue"}));
    wait(1.0);
    EXPECT_EQ(fx::local_position(panel(2)), Vec3(0));
    EXPECT_EQ(fx::local_position(panel(1)), c.cars - c.chapters);
    // The next case needs a menu that has not been opened. The new world starts without the data
    // path and the scene list, so both are given again before the loop opens the menu; the screen
    // size is set at the top of the loop for the same reason.
    classic_test::reset_process_values();
    reset_world();
    world().device().persistent_data_path = data_.string();
    scenes::add_build_list(world().scenes());
  }
}

TEST_F(MenuEffects, TheClassicMenuPopsItsShopAndMessagesIn) {
  open_menu_named();
  wait(1.0);
  SceneObject& shop = *menu().inapp_panel;
  press(at(panel(0), {"Shop"}));
  ASSERT_TRUE(shop.active_self());
  // Checked before any frame runs, so the shop must be small from the moment it opens.
  EXPECT_FLOAT_EQ(shop.local_scale().x, 0.1f);
  wait(0.2);
  EXPECT_FLOAT_EQ(shop.local_scale().x, 1);

  // Short of coins, a purchase shows its message popping in.
  SceneObject& message = at(shop, {"Not Enough Coins"});
  press(at(shop, {"Remove Ads"}));
  EXPECT_TRUE(message.active_self());
  EXPECT_FLOAT_EQ(message.local_scale().x, 0.1f);
  wait(0.2);
  EXPECT_FLOAT_EQ(message.local_scale().x, 1);
}

TEST_F(MenuEffects, TheClassicCoinAndLoadingSpinnerTurn) {
  open_menu_named();
  EXPECT_NEAR(degrees_turned(at(*menu().top_panel, {"Coin Icon"}), 0.25), 45, 1);

  // Chapter 1's first level started: the loading overlay turns its spinner until the race.
  press(at(panel(0), {"Play"}));
  frames(1);
  press(at(panel(1), {"Continue"}));
  frames(1);
  press(at(panel(2), {"Chapter 1"}));
  frames(1);
  SceneObject& levels = at(panel(3), {"Chapter 1 Levels"});
  press(at(levels, {"Level 1"}));
  // No frame runs between Start and the checks, so the loading overlay has to be up at once; the
  // quarter second that follows is spent with it showing.
  press(at(levels, {"Start"}));
  SceneObject& loading = *world().find_object("Loading Panel");
  ASSERT_TRUE(loading.active_self());
  EXPECT_NEAR(degrees_turned(at(loading, {"Spinner"}), 0.25), 60, 1);
}

}  // namespace
