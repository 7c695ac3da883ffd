// Typing into a text field as the window delivers it: the focus that gives a field the keyboard
// (a press on it, Tab, the arrows), the characters and editing keys it then takes in order, the
// keys it keeps from shortcuts and the game, and the ways out (Enter, Esc, Tab, the field going).
#include "platform/ui/interface.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigation.h"
#include "scenes/kit.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec2;

class Typing : public testing_support::WorldTest {
 protected:
  // A name prompt over a menu: the field above its OK, which stores the name and closes it;
  // behind it a button on Space.
  void SetUp() override {
    ui::attach_interface(world());
    auto& menu = scenes::canvas(world(), "Menu", 0);
    auto& overlay = scenes::canvas(world(), "Overlay", 20);
    behind = &scenes::button(world(), menu, "Nitro", "N", Vec2(600, -380), Vec2(200, 80));
    behind->object().add_component<ui::KeyShortcut>().key = "space";
    prompt = &scenes::panel(world(), overlay, "Prompt", true, Vec2(1000, 500));
    prompt->add_component<ui::Modal>();
    field = &world().create_object("Field", prompt).add_component<ui::InputField>();
    field->anchored_position = Vec2(0, 60);
    field->size = Vec2(700, 100);
    field->characterLimit = 8;
    ok = &scenes::button(world(), *prompt, "OK", "OK", Vec2(0, -150), Vec2(300, 100));
    ok->onClick.bind("store", [this] {
      if (field->text.empty()) return;  // the prompt stays
      stored = field->text;
      prompt->set_active(false);
    });
    field->submitButton = ok;
    field->onEndEdit.bind("watch", [this](std::string t) { ended.push_back(t); });
  }
  ui::Navigation& nav() { return ui::attach_interface(world()).navigation(); }
  // A key as the window sends it: its press, and the same press in the typed stream.
  void key(const std::string& k) {
    world().input().queue_key_tap(k);
    world().input().queue_typed_key(k);
  }
  void text(const std::string& s) { world().input().queue_text(s); }
  void click(Vec2 canvas) {
    const Vec2 at(960 + canvas.x, 540 - canvas.y);
    world().input().queue_pointer({engine::PointerEvent::Kind::down, at});
    world().input().queue_pointer({engine::PointerEvent::Kind::up, at});
  }

  engine::SceneObject* prompt = nullptr;
  ui::InputField* field = nullptr;
  ui::Button* ok = nullptr;
  ui::Button* behind = nullptr;
  std::string stored;
  std::vector<std::string> ended;
};

TEST_F(Typing, APressOnTheFieldGivesItTheKeyboardAndEnterPressesItsConfirmButton) {
  EXPECT_EQ(nav().editing(), nullptr);
  click(Vec2(0, 60));
  frames(1);
  ASSERT_EQ(nav().editing(), field);
  EXPECT_TRUE(field->editing);
  EXPECT_TRUE(field->focused);

  // In one frame, in the order typed: "RACR", back one, "E" before the last R, then Space
  // (its key and its character), which the button behind does not see.
  for (const char* c : {"R", "A", "C", "R"}) {
    key(std::string(1, static_cast<char>(std::tolower(*c))));
    text(c);
  }
  key("left");
  text("E");
  key("space");
  text(" ");
  key("end");
  key("backspace");
  key("backspace");
  text("R");
  frames(1);
  EXPECT_EQ(field->text, "RACER");
  EXPECT_EQ(field->caretPosition, 5);
  EXPECT_EQ(behind->clicks, 0);
  // Neither does the game: the keys read as never pressed, the function keys aside.
  key("f12");
  key("w");
  frames(1);
  EXPECT_FALSE(world().input().key_pressed("w"));
  EXPECT_FALSE(world().input().key_held("w"));
  EXPECT_TRUE(world().input().key_pressed("f12"));
  frames(1);

  key("return");
  frames(2);
  EXPECT_EQ(ok->clicks, 1);
  EXPECT_EQ(stored, "RACER");
  EXPECT_EQ(nav().editing(), nullptr);  // the prompt closed: the typing stopped
  EXPECT_FALSE(field->editing);
  EXPECT_EQ(ended, (std::vector<std::string>{"RACER"}));
}

TEST_F(Typing, EnterOnAnEmptyFieldThatTheConfirmButtonRefusesKeepsTheTyping) {
  click(Vec2(0, 60));
  frames(1);
  key("return");
  frames(2);
  EXPECT_EQ(ok->clicks, 1);
  EXPECT_TRUE(prompt->active_self());
  EXPECT_EQ(nav().editing(), field);
  text("Ñandú");
  frames(1);
  EXPECT_EQ(field->text, "Ñandú");
}

TEST_F(Typing, TabAndTheArrowsReachTheFieldAndEscAndTabLeaveIt) {
  key("tab");  // the first key shows the focus: on the field, the first in reading order
  frames(2);
  ASSERT_EQ(nav().editing(), field);
  // The arrows edit now; they do not move the focus.
  text("AB");
  key("left");
  key("down");
  frames(2);
  EXPECT_EQ(field->caretPosition, 1);
  EXPECT_EQ(nav().focused(), field);

  key("escape");  // leaves the typing; the focus stays on the field and Esc does nothing more
  frames(2);
  EXPECT_EQ(nav().editing(), nullptr);
  EXPECT_EQ(nav().focused(), field);
  EXPECT_EQ(ended.size(), 1u);
  text("X");  // no field takes it
  frames(1);
  EXPECT_EQ(field->text, "AB");
  key("down");  // the arrows move on from it
  frames(2);
  EXPECT_EQ(nav().focused(), ok);
  key("up");  // and back, typing again
  frames(2);
  EXPECT_EQ(nav().editing(), field);

  // Tab leaves it for the next control; Shift+Tab comes back.
  key("tab");
  frames(2);
  EXPECT_EQ(nav().focused(), ok);
  EXPECT_EQ(nav().editing(), nullptr);
  world().input().queue_key_down("left shift");
  key("tab");
  frames(2);
  world().input().queue_key_up("left shift");
  EXPECT_EQ(nav().editing(), field);
  EXPECT_EQ(ok->clicks, 0);

  // Esc, then Enter on the field: typing again, with what followed in that frame typed.
  key("escape");
  frames(2);
  key("return");
  key("c");
  text("C");
  frames(2);
  EXPECT_EQ(nav().editing(), field);
  EXPECT_EQ(field->text, "ABC");
  EXPECT_EQ(ok->clicks, 0);
}

TEST_F(Typing, TheTypingStopsWhenAPressLandsElsewhereOrTheFieldGoes) {
  click(Vec2(0, 60));
  frames(1);
  click(Vec2(0, 60));  // a second press in the field changes nothing
  frames(1);
  EXPECT_EQ(nav().editing(), field);
  EXPECT_TRUE(ended.empty());
  click(Vec2(-400, 200));  // the prompt's panel, beside the field
  frames(1);
  EXPECT_EQ(nav().editing(), nullptr);
  EXPECT_FALSE(field->focused);
  EXPECT_EQ(ended.size(), 1u);

  click(Vec2(0, 60));
  frames(1);
  field->interactable = false;  // locked while typed into
  frames(1);
  EXPECT_EQ(nav().editing(), nullptr);
  field->interactable = true;
  click(Vec2(0, 60));
  frames(1);
  prompt->set_active(false);
  frames(1);
  EXPECT_EQ(nav().editing(), nullptr);
  EXPECT_EQ(ended.size(), 3u);
  // Nothing is typed into any more: Space reaches the button behind again.
  key("space");
  frames(2);
  EXPECT_EQ(behind->clicks, 1);
}

TEST_F(Typing, AGamepadWorksTheFieldWithTheKeysItStandsFor) {
  nav().queue_key("up");
  frames(1);
  ASSERT_EQ(nav().editing(), field);
  text("PAD");
  nav().queue_key("left");
  frames(1);
  EXPECT_EQ(field->caretPosition, 2);
  nav().queue_key("return");  // A
  frames(1);
  EXPECT_EQ(stored, "PAD");
}

}  // namespace
