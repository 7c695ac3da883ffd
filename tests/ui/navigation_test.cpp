// Pop-ups in front of the interface and the keys that work it: what a pop-up keeps out of the
// pointer's and the keys' reach, the key shortcuts, and the focus that the arrows, Tab and
// Enter move and press.
#include "platform/ui/navigation.h"

#include "platform/ui/interface.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/modal.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec2;

class Keys : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    ui::attach_interface(world());
    menu = &scenes::canvas(world(), "Menu", 0);
    overlay = &scenes::canvas(world(), "Overlay", 20);
  }
  ui::Navigation& nav() { return ui::attach_interface(world()).navigation(); }
  ui::Button& button(engine::SceneObject& parent, const std::string& name, Vec2 at) {
    return scenes::button(world(), parent, name, name, at, Vec2(200, 80));
  }
  // A message pop-up with one button, shown.
  engine::SceneObject& popup(const std::string& name, ui::Button** ok = nullptr) {
    auto& p = scenes::panel(world(), *overlay, name, true, Vec2(800, 400));
    p.add_component<ui::Modal>();
    auto& b = button(p, name + " OK", Vec2(0, -100));
    if (ok) *ok = &b;
    return p;
  }
  void shortcut(ui::Button& b, const std::string& key = "escape") {
    b.object().add_component<ui::KeyShortcut>().key = key;
  }
  void tap(const std::string& key) {
    world().input().queue_key_tap(key);
    frames(2);
  }
  void click_at(Vec2 screen) {
    world().input().queue_pointer({engine::PointerEvent::Kind::down, screen});
    world().input().queue_pointer({engine::PointerEvent::Kind::up, screen});
    frames(1);
  }
  // Canvas point to screen pixel on the default 1920 x 1080 screen.
  static Vec2 px(Vec2 canvas) { return Vec2(960 + canvas.x, 540 - canvas.y); }

  engine::SceneObject* menu = nullptr;
  engine::SceneObject* overlay = nullptr;
};

TEST_F(Keys, APopUpKeepsThePointerFromWhatIsBehindItButNotFromWhatItKeepsLive) {
  auto& behind = button(*menu, "Play", Vec2(-600, 0));
  auto& back = button(*menu, "Back", Vec2(-800, 450));
  ui::Button* ok = nullptr;
  auto& p = popup("Coins", &ok);
  click_at(px(Vec2(-600, 0)));  // outside the pop-up's panel, on a button behind it
  EXPECT_EQ(behind.clicks, 0);
  click_at(px(Vec2(0, -100)));
  EXPECT_EQ(ok->clicks, 1);

  p.get_component<ui::Modal>()->keep_live.emplace_back(&back.object());
  click_at(px(Vec2(-800, 450)));
  EXPECT_EQ(back.clicks, 1);
  click_at(px(Vec2(-600, 0)));
  EXPECT_EQ(behind.clicks, 0);

  // Above the pop-up (an advert's canvas) is not behind it.
  auto& advert = scenes::canvas(world(), "Advert", 30000);
  auto& close = button(advert, "Close", Vec2(-600, 0));
  click_at(px(Vec2(-600, 0)));
  EXPECT_EQ(close.clicks, 1);
  advert.set_active(false);

  p.set_active(false);
  click_at(px(Vec2(-600, 0)));
  EXPECT_EQ(behind.clicks, 1);
}

TEST_F(Keys, ThePopUpInFrontIsTheOneDrawnLast) {
  struct Case {
    const char* name;
    int first_order, second_order;
    const char* front;
  };
  for (const Case& c : {Case{"higher order first in the hierarchy", 30, 20, "A"},
                        Case{"same order, later in the hierarchy", 20, 20, "B"}}) {
    reset_world();
    ui::attach_interface(world());
    auto& ca = scenes::canvas(world(), "Canvas A", c.first_order);
    auto& cb = scenes::canvas(world(), "Canvas B", c.second_order);
    auto& a = scenes::panel(world(), ca, "A", true, Vec2(400, 400));
    a.add_component<ui::Modal>();
    auto& b = scenes::panel(world(), cb, "B", true, Vec2(400, 400));
    b.add_component<ui::Modal>();
    ui::DrawList list = ui::draw_list(world());
    ASSERT_TRUE(list.modal) << c.name;
    EXPECT_EQ(list.modal->object().name(), c.front) << c.name;
    // Everything of the front pop-up is live; nothing of the other one is.
    for (std::size_t i = 0; i < list.entries.size(); ++i)
      EXPECT_EQ(list.live(i), list.entries[i].widget->object().name() == c.front) << c.name;
  }
}

TEST_F(Keys, APopUpIsInFrontOfWhatComesAfterItOnItsCanvas) {
  // A message inside a panel, and a back button made later on the same canvas, over it.
  auto& holder = scenes::panel(world(), *menu, "Selection", true);
  auto& message = scenes::panel(world(), holder, "Message", true, Vec2(900, 420));
  message.add_component<ui::Modal>();
  auto& ok = button(message, "OK", Vec2(0, -110));
  auto& back = button(*menu, "Back", Vec2(0, -110));
  ui::DrawList list = ui::draw_list(world());
  ASSERT_EQ(list.modal, message.get_component<ui::Modal>());
  EXPECT_EQ(list.entries.back().widget->object().parent(), &ok.object());  // the OK's caption, last
  EXPECT_EQ(ui::attach_interface(world()).hit(list, px(Vec2(0, -110))), &ok);
  click_at(px(Vec2(0, -110)));
  EXPECT_EQ(ok.clicks, 1);
  EXPECT_EQ(back.clicks, 0);
}

TEST_F(Keys, EscapeTogglesBetweenTheButtonAndThePopUpItOpens) {
  // A race: the pause button opens the pause panel, whose resume button closes it again.
  auto& pause = button(*menu, "Pause", Vec2(880, 470));
  shortcut(pause);
  ui::Button* resume = nullptr;
  auto& panel = popup("Pause Panel", &resume);
  panel.set_active(false);
  shortcut(*resume);
  scenes::bind(pause.onClick, panel, "SetActive", {engine::Value::boolean(true)});
  scenes::bind(resume->onClick, panel, "SetActive", {engine::Value::boolean(false)});
  for (int round = 0; round < 2; ++round) {
    tap("escape");
    EXPECT_TRUE(panel.active_self());
    tap("escape");
    EXPECT_FALSE(panel.active_self());
  }
  EXPECT_EQ(pause.clicks, 2);
  EXPECT_EQ(resume->clicks, 2);

  // A pop-up without a bound button (a name prompt, a result panel) takes Esc for nothing.
  auto& prompt = popup("Name");
  tap("escape");
  EXPECT_EQ(pause.clicks, 2);
  prompt.set_active(false);

  // Drawn over by what is no pop-up (an advert banner) the button still takes its key; locked
  // or moved off the screen (a panel slid away) it does not.
  auto& banner = scenes::panel(world(), *overlay, "Banner", true, Vec2(1920, 200), Vec2(0, 440));
  tap("escape");
  EXPECT_EQ(pause.clicks, 3);
  banner.set_active(false);
  tap("escape");  // the pause panel it opened
  pause.interactable = false;
  tap("escape");
  EXPECT_EQ(pause.clicks, 3);
  pause.interactable = true;
  pause.anchored_position = Vec2(880 + 1920, 470);
  tap("escape");
  EXPECT_EQ(pause.clicks, 3);
}

TEST_F(Keys, TheArrowsAndTabMoveTheFocusAndEnterPressesIt) {
  // Two rows: A B C over D.
  auto& a = button(*menu, "A", Vec2(-400, 100));
  auto& b = button(*menu, "B", Vec2(0, 100));
  auto& c = button(*menu, "C", Vec2(400, 100));
  auto& d = button(*menu, "D", Vec2(0, -200));
  EXPECT_EQ(nav().focused(), nullptr);
  tap("right");  // the first key shows the focus on the first button; it does not move it
  EXPECT_EQ(nav().focused(), &a);
  EXPECT_TRUE(a.focused);
  struct Step {
    const char* key;
    ui::Button* lands;
  };
  for (const Step& s : {Step{"right", &b},
                        {"right", &c},
                        {"right", &c},
                        {"down", &d},
                        {"up", &b},
                        {"left", &a},
                        {"tab", &b},
                        {"tab", &c},
                        {"tab", &d},
                        {"tab", &a}}) {
    tap(s.key);
    EXPECT_EQ(nav().focused(), s.lands) << s.key << " to " << s.lands->object().name();
  }
  EXPECT_FALSE(c.focused);
  world().input().queue_key_down("left shift");
  tap("tab");  // backwards, round the end
  world().input().queue_key_up("left shift");
  EXPECT_EQ(nav().focused(), &d);

  for (const char* press : {"return", "space", "keypad enter"}) tap(press);
  EXPECT_EQ(d.clicks, 3);
  EXPECT_EQ(a.clicks + b.clicks + c.clicks, 0);

  // The pointer takes over: the focus goes until the next key.
  click_at(px(Vec2(-400, 100)));
  EXPECT_EQ(nav().focused(), nullptr);
  EXPECT_FALSE(d.focused);
}

TEST_F(Keys, TheFocusStaysInThePopUpInFrontAndComesBackWhenItCloses) {
  button(*menu, "Far", Vec2(-800, -400));
  auto& play = button(*menu, "Play", Vec2(-300, 0));
  tap("tab");  // the first in reading order: the top one
  ASSERT_EQ(nav().focused(), &play);

  ui::Button* ok = nullptr;
  auto& p = popup("Exit Prompt", &ok);
  auto& stay = button(p, "Stay", Vec2(250, -100));
  frames(1);  // the focus moves into the pop-up by itself, nearest to where it was
  EXPECT_EQ(nav().focused(), ok);
  for (const char* k : {"left", "down", "tab", "tab"}) tap(k);
  EXPECT_TRUE(nav().focused() == ok || nav().focused() == &stay) << nav().focused()->object().name();
  tap("return");
  EXPECT_EQ(play.clicks, 0);

  p.set_active(false);
  frames(1);
  EXPECT_EQ(nav().focused(), &play);  // nearest to the pop-up's button it was on
}

TEST_F(Keys, GamepadButtonsStandForKeysOfTheInterfaceOnly) {
  auto& back = button(*menu, "Back", Vec2(-800, 450));
  shortcut(back);
  nav().queue_key("escape");
  frames(1);
  EXPECT_EQ(back.clicks, 1);
  EXPECT_EQ(nav().focused(), &back);  // any key the interface takes shows the focus
  nav().queue_key("return");
  frames(1);
  EXPECT_EQ(back.clicks, 2);
  EXPECT_FALSE(world().input().key_pressed("return"));
}

TEST_F(Keys, WhileTheFocusKeysAreTakenOnlyShortcutsWork) {
  auto& nitro = button(*menu, "Nitro", Vec2(600, -380));
  shortcut(nitro, "space");
  auto& other = button(*menu, "Other", Vec2(0, 0));
  bool driving = true;
  nav().set_focus_keys_taken([&](const engine::World&, const ui::DrawList&) { return driving; });
  for (const char* k : {"tab", "right", "return"}) tap(k);
  EXPECT_EQ(nav().focused(), nullptr);
  tap("space");
  EXPECT_EQ(nitro.clicks, 1);
  EXPECT_EQ(other.clicks, 0);

  driving = false;
  tap("tab");
  ASSERT_NE(nav().focused(), nullptr);
  nitro.object().set_active(false);  // Space goes to the focus once no shortcut takes it
  frames(1);
  tap("space");
  EXPECT_EQ(other.clicks, 1);
}

TEST(NavigationGeometry, ArrowsLandOnTheNearestButtonAheadSidewaysCostingDouble) {
  const std::vector<Vec2> centres = {{0, 0}, {100, 0}, {300, 0}, {90, 60}, {-100, 200}};
  struct Case {
    Vec2 from, dir;
    int lands;
  };
  for (const Case& c : {Case{{0, 0}, {1, 0}, 1},       // straight ahead beats the nearer one aside
                        Case{{100, 0}, {1, 0}, 2},     // {90, 60} is behind
                        Case{{300, 0}, {1, 0}, -1},    // nothing further right
                        Case{{0, 0}, {0, 1}, 3},       // down (screen y) to the one below
                        Case{{90, 60}, {0, 1}, 4},     // far below but the only one
                        Case{{0, 0}, {0, -1}, -1}}) {  // nothing above
    EXPECT_EQ(ui::nearest_ahead(c.from, c.dir, centres), c.lands) << c.from.x << "," << c.from.y;
  }
}

TEST(NavigationGeometry, ReadingOrderIsRowsFromTheTopEachFromTheLeft) {
  // Within a row's height centres count as one row even when not level.
  const std::vector<Vec2> centres = {{500, 300}, {100, 305}, {900, 10}, {50, 12}, {300, 298}};
  EXPECT_EQ(ui::reading_order(centres, 27), (std::vector<int>{3, 2, 1, 4, 0}));
}

}  // namespace

TEST_F(Keys, EachWidgetIsListedWithTheNearestCanvasAboveIt) {
  // A canvas inside the menu's panel: its buttons are on it, the menu's own on the menu; a
  // switched-off inner canvas hides its buttons though the menu's canvas is on.
  auto& holder = scenes::panel(world(), *menu, "Holder", true);
  auto& inner = scenes::canvas(world(), "Inner", 30);
  inner.set_parent(&holder);
  auto& on_menu = button(holder, "On Menu", Vec2(-400, 0));
  auto& on_inner = button(inner, "On Inner", Vec2(400, 0));
  auto canvas_listed = [&](const ui::Button& b) -> const ui::Canvas* {
    for (const auto& e : ui::draw_list(world()).entries)
      if (e.widget == &b) return e.canvas;
    return nullptr;
  };
  EXPECT_EQ(canvas_listed(on_menu), menu->get_component<ui::Canvas>());
  EXPECT_EQ(canvas_listed(on_inner), inner.get_component<ui::Canvas>());
  inner.get_component<ui::Canvas>()->set_enabled(false);
  EXPECT_EQ(canvas_listed(on_menu), menu->get_component<ui::Canvas>());
  EXPECT_EQ(canvas_listed(on_inner), nullptr);
}
