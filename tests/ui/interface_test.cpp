// The pointer reaching interface controls: hit-testing through the canvas scaler, clicks,
// drags and the things that block them.
#include "platform/ui/interface.h"
#include "platform/ui/ratio_fitter.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"

namespace {

class Pointer : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    ui::attach_interface(world());
    root = &scenes::canvas(world(), "Canvas");
    btn = &scenes::button(world(), *root, "Go", "GO", {0, 0}, {200, 100});
    btn->onClick.bind("count", [this] { ++clicked; });
  }
  void tap(float x, float y) {
    world().input().queue_pointer({engine::PointerEvent::Kind::down, {x, y}});
    world().input().queue_pointer({engine::PointerEvent::Kind::up, {x, y}});
    frames(1);
  }
  engine::SceneObject* root = nullptr;
  ui::Button* btn = nullptr;
  int clicked = 0;
};

TEST_F(Pointer, TapOnAButtonClicksIt) {
  tap(960, 540);  // the middle of a 1920 x 1080 screen is the canvas centre
  EXPECT_EQ(clicked, 1);
  tap(960 + 150, 540);  // beside it
  EXPECT_EQ(clicked, 1);
}

TEST_F(Pointer, TheCanvasScalesToTheScreenWithLetterboxing) {
  world().input().set_screen_size({960, 1080});  // half as wide: the canvas scales by 0.5
  tap(480 + 45, 540 + 20);                       // inside the 100 x 50 pixel button
  EXPECT_EQ(clicked, 1);
  tap(480 + 60, 540);
  EXPECT_EQ(clicked, 1);
}

TEST_F(Pointer, ReleasingElsewhereDoesNotClick) {
  world().input().queue_pointer({engine::PointerEvent::Kind::down, {960, 540}});
  frames(1);
  world().input().queue_pointer({engine::PointerEvent::Kind::up, {100, 100}});
  frames(1);
  EXPECT_EQ(clicked, 0);
}

// A swipe that starts and ends on a big card (a carousel's) pages the carousel without
// choosing the card; a tap with a little jitter still clicks.
TEST_F(Pointer, ASwipeOverAButtonIsNotAClick) {
  struct Case {
    float travel;  // pixels on a 1080-pixel-high screen
    int clicks;
  };
  for (Case c : {Case{0, 1}, Case{20, 1}, Case{54, 1}, Case{60, 0}, Case{95, 0}}) {
    clicked = 0;
    world().input().queue_pointer({engine::PointerEvent::Kind::down, {960 - 95, 540}});
    world().input().queue_pointer({engine::PointerEvent::Kind::move, {960 - 95 + c.travel, 540}});
    world().input().queue_pointer({engine::PointerEvent::Kind::up, {960 - 95 + c.travel, 540}});
    frames(1);
    EXPECT_EQ(clicked, c.clicks) << c.travel;
  }
}

TEST_F(Pointer, LockedButtonsDoNotClick) {
  btn->interactable = false;
  tap(960, 540);
  EXPECT_FALSE(btn->click());
  btn->interactable = true;
  auto& group = root->add_component<ui::CanvasGroup>();
  group.interactable = false;
  tap(960, 540);
  EXPECT_FALSE(btn->click());
  group.interactable = true;
  btn->object().set_active(false);
  tap(960, 540);
  EXPECT_FALSE(btn->click());
  EXPECT_EQ(clicked, 0);
}

TEST_F(Pointer, TheTopmostControlTakesThePointer) {
  auto& cover = scenes::panel(world(), *root, "Cover", true, {400, 400});
  tap(960, 540);
  EXPECT_EQ(clicked, 0);  // the panel, later in the hierarchy, is on top
  cover.set_active(false);
  tap(960, 540);
  EXPECT_EQ(clicked, 1);
}

TEST_F(Pointer, DraggingASliderMovesItsValue) {
  auto& o = world().create_object("Volume", root);
  auto& s = o.add_component<ui::Slider>();
  s.anchored_position = {0, 300};
  s.size = {400, 40};
  float last = -1;
  int changes = 0;
  s.onValueChanged.bind("watch", [&](float v) {
    last = v;
    ++changes;
  });
  world().input().queue_pointer({engine::PointerEvent::Kind::down, {960 - 200, 240}});
  world().input().queue_pointer({engine::PointerEvent::Kind::move, {960 + 100, 240}});
  world().input().queue_pointer({engine::PointerEvent::Kind::move, {960 + 900, 240}});
  world().input().queue_pointer({engine::PointerEvent::Kind::up, {960 + 900, 240}});
  frames(1);
  EXPECT_FLOAT_EQ(s.value, 1);  // held at the end
  EXPECT_FLOAT_EQ(last, 1);
  EXPECT_EQ(changes, 2);  // 0 -> 0 is no change
  s.slide(0.25f);
  EXPECT_FLOAT_EQ(last, 0.25f);
  s.set_value_without_notify(0.5f);
  EXPECT_FLOAT_EQ(last, 0.25f);
}

TEST_F(Pointer, TypingIntoAnInputFieldHonoursItsLimit) {
  auto& f = world().create_object("Name", root).add_component<ui::InputField>();
  f.characterLimit = 4;
  std::string ended;
  f.onEndEdit.bind("watch", [&](std::string t) { ended = t; });
  f.type("RACER");
  EXPECT_EQ(f.text, "RACE");
  EXPECT_EQ(ended, "RACE");
}

}  // namespace

namespace {

// A control under a scaled object is drawn and hit smaller and nearer its parent's centre, as
// a panel growing in or a button popping shows it.
TEST_F(Pointer, ObjectScaleShrinksControlsAndTheirOffsets) {
  auto& holder = scenes::panel(world(), *root, "Holder", true);
  auto& inner = scenes::button(world(), holder, "Inner", "IN", {400, 0}, {200, 100});
  int inner_clicked = 0;
  inner.onClick.bind("count", [&] { ++inner_clicked; });
  holder.set_local_scale({0.5f, 0.5f, 1});
  EXPECT_EQ(inner.canvas_center(), engine::Vec2(200, 0));
  EXPECT_EQ(inner.canvas_size(), engine::Vec2(100, 50));
  tap(960 + 200 + 45, 540);  // inside the shrunk button
  EXPECT_EQ(inner_clicked, 1);
  tap(960 + 200 + 60, 540);  // inside where it would be at full size, outside now
  EXPECT_EQ(inner_clicked, 1);
  holder.set_local_scale({0, 0, 1});  // not grown in yet: nothing to hit but its centre
  tap(960 + 45, 540);
  EXPECT_EQ(inner_clicked, 1);
}

}  // namespace

namespace {

// A ratio fitter narrows or lowers its control about the centre, never grows it.
TEST_F(Pointer, ARatioFitterFitsTheControlInsideItsRectangle) {
  btn->size = {400, 100};
  auto& fit = btn->object().add_component<ui::RatioFitter>();
  struct Case {
    float ratio;
    engine::Vec2 size;
  } cases[] = {{2, {200, 100}}, {8, {400, 50}}, {4, {400, 100}}, {0, {400, 100}}, {-1, {400, 100}}};
  for (const Case& c : cases) {
    fit.aspectRatio = c.ratio;
    EXPECT_EQ(btn->canvas_size(), c.size) << c.ratio;
  }
  fit.aspectRatio = 2;
  tap(960 + 150, 540);  // inside the laid-out rectangle, outside the fitted one
  EXPECT_EQ(clicked, 0);
  tap(960 + 90, 540);
  EXPECT_EQ(clicked, 1);
}

}  // namespace
