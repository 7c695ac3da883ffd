// The interface as drawn must be where the pointer hits it, stacked the way hits are decided.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ui_layout.h"
#include "platform/ui/interface.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigation.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec2;
using Kind = render::UiCommand::Kind;

class UiLayout : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    ui::attach_interface(world());
    world().input().set_screen_size(screen);
  }
  std::vector<render::UiCommand> layout() { return render::layout_interface(world(), screen); }
  // The last rectangle drawn over a point: what the player sees there.
  const render::UiCommand* top_rect_at(Vec2 p) {
    cmds = layout();
    const render::UiCommand* top = nullptr;
    for (const auto& c : cmds)
      if (c.kind == Kind::rect && p.x >= c.min.x && p.x <= c.max.x && p.y >= c.min.y && p.y <= c.max.y)
        top = &c;
    return top;
  }
  Vec2 screen{1280, 720};
  std::vector<render::UiCommand> cmds;
};

TEST_F(UiLayout, ControlsAreDrawnWhereThePointerHitsThem) {
  auto& canvas = scenes::canvas(world(), "HUD");
  // The real pause button's place, on a screen of another shape (letterboxed).
  auto& pause = scenes::button(world(), canvas, "Pause Button", "II", Vec2(880, 470), Vec2(110, 110));
  auto& panel = scenes::panel(world(), canvas, "Panel", true, Vec2(600, 400), Vec2(-300, 0));
  auto& inner = scenes::button(world(), panel, "Inner", "OK", Vec2(100, -50), Vec2(200, 80));
  for (Vec2 s : {Vec2(1280, 720), Vec2(1000, 800), Vec2(640, 360)}) {
    screen = s;
    world().input().set_screen_size(s);
    for (ui::Button* b : {&pause, &inner}) {
      auto r = render::screen_rect(*b, s);
      ASSERT_TRUE(r);
      EXPECT_EQ(ui::attach_interface(world()).hit(r->center()), b) << b->object().name();
      Vec2 inside = r->min + (r->max - r->min) * 0.05f, outside = r->max + Vec2(2);
      EXPECT_EQ(ui::attach_interface(world()).hit(inside), b);
      EXPECT_NE(ui::attach_interface(world()).hit(outside), b);
      const render::UiCommand* seen = top_rect_at(r->center());
      ASSERT_TRUE(seen);
      EXPECT_EQ(seen->color, b->color) << b->object().name() << " at " << s.x << "x" << s.y;
    }
  }
}

// A control anchored to a corner keeps its distance from that corner (in canvas units) on a
// screen of any shape, is drawn there and is hit there; what lies inside it moves with it.
TEST_F(UiLayout, AnchoredControlsKeepToTheirCornerAtEveryScreenShape) {
  auto& canvas = scenes::canvas(world(), "HUD");
  auto& corner = scenes::button(world(), canvas, "Corner", "II", Vec2(-80, -70), Vec2(110, 110));
  corner.anchor = Vec2(1, 1);
  auto& pad = scenes::panel(world(), canvas, "Pad", true, Vec2(300, 200), Vec2(200, 150));
  pad.get_component<ui::Image>()->anchor = Vec2(0, 0);
  auto& inner = scenes::button(world(), pad, "Inner", "", Vec2(50, 0), Vec2(100, 60));
  inner.anchor = Vec2(1, 1);  // inside another control the anchor plays no part
  for (Vec2 s : {Vec2(1920, 1080), Vec2(1024, 768), Vec2(1680, 720), Vec2(720, 1280)}) {
    screen = s;
    world().input().set_screen_size(s);
    const float k = std::min(s.x / 1920, s.y / 1080);
    auto r = render::screen_rect(corner, s);
    ASSERT_TRUE(r);
    EXPECT_NEAR(s.x - r->max.x, (80 - 55) * k, 0.01f) << s.x << "x" << s.y;
    EXPECT_NEAR(r->min.y, (70 - 55) * k, 0.01f) << s.x << "x" << s.y;
    auto in = render::screen_rect(inner, s);
    ASSERT_TRUE(in);
    EXPECT_NEAR(in->center().x, (200 + 50) * k, 0.01f);
    EXPECT_NEAR(s.y - in->center().y, 150 * k, 0.01f);
    for (ui::Button* b : {&corner, &inner}) {
      auto at = render::screen_rect(*b, s);
      EXPECT_EQ(ui::attach_interface(world()).hit(at->center()), b) << b->object().name();
      const render::UiCommand* seen = top_rect_at(at->center());
      ASSERT_TRUE(seen);
      EXPECT_EQ(seen->color, b->color);
    }
  }
}

// An outlined label's text is drawn eight times in the edge colour, moved by the distance
// (scaled with the canvas) around its place, before the text itself; without one it is drawn
// once.
TEST_F(UiLayout, AnOutlinedLabelIsDrawnOverItsOwnEdge) {
  auto& canvas = scenes::canvas(world(), "HUD");
  scenes::label(world(), canvas, "Plain", "PLAIN", Vec2(0, 200));
  auto& edged = scenes::label(world(), canvas, "Edged", "EDGED", Vec2(0, -200));
  auto& edge = edged.object().add_component<ui::Outline>();
  edge.effectDistance = Vec2(3, 3);
  cmds = layout();
  std::vector<const render::UiCommand*> plain_cmds, edged_cmds;
  for (const auto& c : cmds) {
    if (c.kind != Kind::text) continue;
    (c.text == "PLAIN" ? plain_cmds : edged_cmds).push_back(&c);
  }
  ASSERT_EQ(plain_cmds.size(), 1u);
  ASSERT_EQ(edged_cmds.size(), 9u);
  const render::UiCommand& text = *edged_cmds.back();
  EXPECT_EQ(text.color, edged.color);
  const float k = 720.0f / 1080;
  int moved[3][3] = {};
  for (std::size_t i = 0; i + 1 < edged_cmds.size(); ++i) {
    EXPECT_EQ(edged_cmds[i]->color, edge.effectColor);
    const Vec2 by = (edged_cmds[i]->min - text.min) / (3 * k);
    EXPECT_NEAR(std::fabs(by.x) + std::fabs(by.y), std::fabs(std::round(by.x)) + std::fabs(std::round(by.y)),
                1e-3f);
    ++moved[static_cast<int>(std::round(by.x)) + 1][static_cast<int>(std::round(by.y)) + 1];
  }
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(moved[x][y], x == 1 && y == 1 ? 0 : 1);
}

TEST_F(UiLayout, HigherSortingOrdersAreDrawnLaterWhateverTheHierarchySays) {
  auto& panels = scenes::canvas(world(), "Panels", 10);
  auto& hud = scenes::canvas(world(), "HUD", 0);  // later in the hierarchy, lower order
  auto& over = scenes::panel(world(), panels, "Over", true, Vec2(400, 400));
  over.get_component<ui::Image>()->color = {0, 0, 1, 1};
  auto& under = scenes::panel(world(), hud, "Under", true, Vec2(400, 400));
  under.get_component<ui::Image>()->color = {1, 0, 0, 1};
  const render::UiCommand* top = top_rect_at(screen * 0.5f);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->color, (engine::Color{0, 0, 1, 1}));
  ui::Widget* hit = ui::attach_interface(world()).hit(screen * 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Over");
}

TEST_F(UiLayout, HiddenFadedAndLockedControls) {
  auto& canvas = scenes::canvas(world(), "HUD");
  auto& group_obj = world().create_object("Group", &canvas);
  auto& group = group_obj.add_component<ui::CanvasGroup>();
  auto& b = scenes::button(world(), group_obj, "B", "", Vec2(0), Vec2(200, 100));
  const Vec2 centre = screen * 0.5f;

  group.alpha = 0.5f;
  ASSERT_TRUE(top_rect_at(centre));
  EXPECT_FLOAT_EQ(top_rect_at(centre)->color.a, 0.5f);

  group.alpha = 1;
  b.interactable = false;  // greyed out, not gone
  ASSERT_TRUE(top_rect_at(centre));
  EXPECT_LT(top_rect_at(centre)->color.r, b.color.r);

  group.alpha = 0;
  EXPECT_EQ(top_rect_at(centre), nullptr);
  group.alpha = 1;
  group_obj.set_active(false);
  EXPECT_EQ(top_rect_at(centre), nullptr);
  group_obj.set_active(true);
  canvas.get_component<ui::Canvas>()->set_enabled(false);
  EXPECT_EQ(top_rect_at(centre), nullptr);
}

TEST_F(UiLayout, LabelsAreTextInTheirBoxAtTheCanvasScale) {
  auto& canvas = scenes::canvas(world(), "HUD");
  scenes::label(world(), canvas, "Title", "LEVEL COMPLETE", Vec2(0, 300), 72);
  scenes::label(world(), canvas, "Empty", "", Vec2(0, 0), 72);
  cmds = layout();
  auto texts = std::count_if(cmds.begin(), cmds.end(), [](const auto& c) { return c.kind == Kind::text; });
  ASSERT_EQ(texts, 1);
  const auto& t = *std::find_if(cmds.begin(), cmds.end(), [](const auto& c) { return c.kind == Kind::text; });
  EXPECT_EQ(t.text, "LEVEL COMPLETE");
  EXPECT_FLOAT_EQ(t.pixel_size, 72 * 720.0f / 1080.0f);
  EXPECT_LT(t.max.y, screen.y * 0.5f);  // y up in the canvas, down on the screen
}

TEST_F(UiLayout, SlidersFillToTheirValue) {
  auto& canvas = scenes::canvas(world(), "HUD");
  auto& bar = world().create_object("Bar", &canvas).add_component<ui::Slider>();
  bar.size = Vec2(400, 40);
  bar.interactable = false;
  bar.minValue = 10;
  bar.maxValue = 20;
  bar.value = 12.5f;
  auto r = render::screen_rect(bar, screen);
  ASSERT_TRUE(r);
  cmds = layout();
  auto fill = std::find_if(cmds.begin(), cmds.end(), [&](const auto& c) { return c.color == bar.color; });
  ASSERT_NE(fill, cmds.end());
  EXPECT_NEAR((fill->max.x - fill->min.x) / (r->max.x - r->min.x), 0.25f, 1e-4f);
  bar.maxValue = bar.minValue;  // no range: empty, not a division by zero
  cmds = layout();
  EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(), [&](const auto& c) { return c.color == bar.color; }), 0);
}

TEST_F(UiLayout, APopUpDimsWhatIsBehindItButNotWhatItKeepsLive) {
  auto& menu = scenes::canvas(world(), "Menu", 0);
  auto& back = scenes::button(world(), menu, "Back", "<", Vec2(-800, 450), Vec2(130, 80));
  back.color = {1, 0, 0, 1};
  auto& play = scenes::button(world(), menu, "Play", "PLAY", Vec2(-500, 0));
  play.color = {0, 1, 0, 1};
  auto& overlay = scenes::canvas(world(), "Overlay", 20);
  auto& popup = scenes::panel(world(), overlay, "Popup", true, Vec2(800, 400));
  popup.get_component<ui::Image>()->color = {0, 0, 1, 1};
  auto& modal = popup.add_component<ui::Modal>();
  const auto back_at = render::screen_rect(back, screen)->center();
  const auto play_at = render::screen_rect(play, screen)->center();

  // The dim covers the screen, over the menu and under the pop-up.
  const render::UiCommand* over_play = top_rect_at(play_at);
  ASSERT_TRUE(over_play);
  EXPECT_EQ(over_play->color, (engine::Color{0, 0, 0, 0.6f}));
  EXPECT_EQ(over_play->min, Vec2(0));
  EXPECT_EQ(over_play->max, screen);
  EXPECT_EQ(top_rect_at(screen * 0.5f)->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(top_rect_at(back_at)->color.a, 0.6f);

  modal.keep_live.emplace_back(&back.object());
  EXPECT_EQ(top_rect_at(back_at)->color, back.color);  // drawn again above the dim
  EXPECT_EQ(top_rect_at(play_at)->color.a, 0.6f);

  modal.dim = 0;  // a pop-up with its own shade: no second one
  EXPECT_EQ(top_rect_at(play_at)->color, play.color);
  popup.set_active(false);
  modal.dim = 0.6f;
  EXPECT_EQ(top_rect_at(play_at)->color, play.color);
}

TEST_F(UiLayout, TheFocusedButtonHasARingAroundIt) {
  auto& menu = scenes::canvas(world(), "Menu", 0);
  auto& play = scenes::button(world(), menu, "Play", "PLAY", Vec2(0), Vec2(300, 100));
  const auto r = *render::screen_rect(play, screen);
  auto ring_rects = [&] {
    cmds = layout();
    return std::count_if(cmds.begin(), cmds.end(), [&](const auto& c) {
      const bool outside =
          c.max.x <= r.min.x || c.min.x >= r.max.x || c.max.y <= r.min.y || c.min.y >= r.max.y;
      return c.kind == Kind::rect && outside && c.color == engine::Color{1, 1, 1, 1};
    });
  };
  EXPECT_EQ(ring_rects(), 0);
  world().input().queue_key_tap("tab");
  frames(1);
  ASSERT_TRUE(play.focused);
  EXPECT_EQ(ring_rects(), 4);
}

// A field shows its caret, between the characters the player put it between, only while it
// is typed into; focused and not typed into, it has the ring of a focused button.
TEST_F(UiLayout, AFieldBeingTypedIntoShowsItsCaret) {
  auto& menu = scenes::canvas(world(), "Menu", 0);
  auto& field = world().create_object("Name", &menu).add_component<ui::InputField>();
  field.size = Vec2(600, 100);
  field.color = {0.9f, 0.9f, 0.95f, 1};
  auto text_of_field = [&]() -> const render::UiCommand* {
    cmds = layout();
    for (const auto& c : cmds)
      if (c.kind == Kind::text && c.align_left) return &c;
    return nullptr;
  };
  EXPECT_EQ(text_of_field(), nullptr);  // empty, not typed into: nothing to write
  field.focused = field.editing = true;
  const render::UiCommand* t = text_of_field();
  ASSERT_NE(t, nullptr);  // empty, typed into: the caret alone
  EXPECT_EQ(t->caret, 0);
  field.text = "Zoë";
  field.caretPosition = 2;
  t = text_of_field();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caret, 2);
  field.editing = false;
  t = text_of_field();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caret, -1);
  EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(),
                          [](const auto& c) {
                            return c.kind == Kind::rect && c.color == engine::Color{1, 1, 1, 1};
                          }),
            4);
}

}  // namespace

namespace {

// A picture turns with its object and the objects above it: a quarter turn about z stands it
// on its side, a turn about y narrows it like a card turning, and an unturned one stays a
// plain rectangle.
TEST_F(UiLayout, PicturesAreDrawnTurnedWithTheirObjects) {
  auto& canvas = scenes::canvas(world(), "HUD");
  auto& holder = world().create_object("Holder", &canvas);
  holder.add_component<ui::Widget>();
  auto& img_obj = world().create_object("Coin", &holder);
  auto& img = img_obj.add_component<ui::Image>();
  img.size = Vec2(200, 100);
  img.color = {1, 0.8f, 0, 1};
  const float k = 720.0f / 1080;  // the reference canvas on this screen
  const Vec2 centre = screen * 0.5f;
  struct Case {
    engine::Vec3 own, holder;
    bool turned;
    Vec2 extent;  // of the bounds, screen pixels
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, false, Vec2(200, 100) * k},
      {{0, 0, 90}, {0, 0, 0}, true, Vec2(100, 200) * k},
      {{0, 60, 0}, {0, 0, 0}, true, Vec2(100, 100) * k},
      {{0, 0, 45}, {0, 0, 45}, true, Vec2(100, 200) * k},  // the holder's turn adds to its own
  };
  for (const Case& c : cases) {
    img_obj.set_local_rotation(engine::quat_from_euler(c.own));
    holder.set_local_rotation(engine::quat_from_euler(c.holder));
    auto all = layout();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const render::UiCommand& cmd) { return cmd.color == img.color; });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->turned, c.turned) << c.own.z;
    Vec2 extent = it->max - it->min;
    EXPECT_NEAR(extent.x, c.extent.x, 0.5f) << c.own.y << " " << c.own.z;
    EXPECT_NEAR(extent.y, c.extent.y, 0.5f) << c.own.y << " " << c.own.z;
    EXPECT_NEAR(((it->min + it->max) * 0.5f).x, centre.x, 0.5f);
    EXPECT_NEAR(((it->min + it->max) * 0.5f).y, centre.y, 0.5f);
    if (c.turned) {
      // The corners go round the rectangle: opposite sides are equally long.
      const auto& q = it->corners;
      EXPECT_NEAR(glm::length(q[1] - q[0]), glm::length(q[2] - q[3]), 0.5f);
      EXPECT_NEAR(glm::length(q[3] - q[0]), glm::length(q[2] - q[1]), 0.5f);
    }
  }
}

}  // namespace
