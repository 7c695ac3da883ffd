// The editing rules of a text field: where typed characters and the editing keys leave the text
// and the caret, under a character limit, with characters of more than one byte.
#include "platform/ui/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "tests/support/fixture.h"

namespace {

struct Case {
  const char* what;
  std::string text;
  std::size_t caret;  // bytes
  int limit;
  std::vector<std::string> steps;  // "+TEXT" types TEXT; anything else is a key
  std::string want;
  std::size_t want_caret;
};

TEST(TextEdit, TypingAndTheEditingKeys) {
  // "é" is two bytes, "€" three, "😀" four.
  const Case cases[] = {
      {"insert at the caret", "ACE", 1, 0, {"+X"}, "AXCE", 2},
      {"insert at the start", "ACE", 0, 0, {"+RR"}, "RRACE", 2},
      {"backspace at the start", "ACE", 0, 0, {"backspace"}, "ACE", 0},
      {"backspace in the middle", "ACE", 2, 0, {"backspace"}, "AE", 1},
      {"delete at the end", "ACE", 3, 0, {"delete"}, "ACE", 3},
      {"delete before the caret's character", "ACE", 1, 0, {"delete"}, "AE", 1},
      {"home and end", "ACE", 1, 0, {"home", "+<", "end", "+>"}, "<ACE>", 5},
      {"left and right stop at the ends",
       "AB",
       1,
       0,
       {"left", "left", "+0", "right", "right", "right", "+9"},
       "0AB9",
       4},
      {"the limit stops typing", "ABCD", 4, 4, {"+E"}, "ABCD", 4},
      {"the limit cuts what is typed", "AB", 2, 4, {"+CDEF"}, "ABCD", 4},
      {"the limit stops typing in the middle too", "ABCD", 1, 4, {"+X"}, "ABCD", 1},
      {"the limit counts characters, not bytes", "", 0, 3, {"+éé€€"}, "éé€", 7},
      {"text already past the limit takes nothing", "ABCDE", 5, 3, {"+F", "backspace"}, "ABCD", 4},
      {"backspace takes a whole character", "Zoë", 4, 0, {"backspace"}, "Zo", 2},
      {"backspace over a four-byte character", "a😀", 5, 0, {"backspace"}, "a", 1},
      {"delete takes a whole character", "€a", 0, 0, {"delete"}, "a", 0},
      {"the arrows step over whole characters",
       "a€😀b",
       9,
       0,
       {"left", "left", "+|", "left", "left", "+|"},
       "a|€|😀b",
       2},
      {"right steps over a whole character", "é€", 0, 0, {"right", "+|", "right", "+|"}, "é|€|", 7},
      {"line breaks, tabs and control codes are dropped",
       "",
       0,
       0,
       {"+A\nB\tC\x7f\x01\xc2\x85"
        "D"},
       "ABCD",
       4},
      {"bytes that are no UTF-8 are dropped, their neighbours kept",
       "",
       0,
       0,
       {"+A\xff"
        "B\x80"
        "C\xc0\xaf"
        "D\xed\xa0\x80"
        "E\xe2\x82"},
       "ABCDE",
       5},
      {"a character cut off at the end of what is typed is dropped", "", 0, 0, {"+\xf0\x9f\x98"}, "", 0},
      {"other keys do nothing", "AB", 1, 0, {"up", "space", "a"}, "AB", 1},
  };
  for (const Case& c : cases) {
    ui::TextEdit e{c.text, c.caret, c.limit};
    for (const std::string& s : c.steps) {
      if (s.starts_with("+"))
        e.insert(s.substr(1));
      else
        e.key(s);
    }
    EXPECT_EQ(e.text, c.want) << c.what;
    EXPECT_EQ(e.caret, c.want_caret) << c.what;
  }
}

TEST(TextEdit, CaretPlacesInCharacters) {
  const std::string s = "a€b";
  EXPECT_EQ(ui::character_count(s), 3u);
  EXPECT_EQ(ui::byte_offset(s, 2), 4u);
  EXPECT_EQ(ui::byte_offset(s, 9), s.size());  // past the end: the end
  EXPECT_EQ(ui::character_index(s, 4), 2u);
}

class Field : public testing_support::WorldTest {};

// The field keeps its caret in characters and says when its text changed, and only then.
TEST_F(Field, EditsFireTheChangeEventOnlyWhenTheTextChanged) {
  auto& f = world().create_object("Name").add_component<ui::InputField>();
  f.characterLimit = 3;
  std::vector<std::string> changes, ends;
  f.onValueChanged.bind("watch", [&](std::string t) { changes.push_back(t); });
  f.onEndEdit.bind("watch", [&](std::string t) { ends.push_back(t); });
  f.begin_edit();
  f.insert("é");
  f.insert("a");
  EXPECT_EQ(f.caretPosition, 2);
  EXPECT_TRUE(f.edit_key("left"));
  f.insert("ü");
  f.insert("xyz");  // full
  EXPECT_TRUE(f.edit_key("home"));
  EXPECT_TRUE(f.edit_key("backspace"));  // at the start: nothing
  EXPECT_FALSE(f.edit_key("up"));
  EXPECT_EQ(f.text, "éüa");
  EXPECT_EQ(f.caretPosition, 0);
  EXPECT_EQ(changes, (std::vector<std::string>{"é", "éa", "éüa"}));
  EXPECT_TRUE(ends.empty());
  f.end_edit();
  f.end_edit();  // once
  EXPECT_EQ(ends, (std::vector<std::string>{"éüa"}));
}

// Entering a whole text at once keeps the same rules: a limit never splits a character.
TEST_F(Field, TypedTextKeepsWholeCharactersUnderTheLimit) {
  auto& f = world().create_object("Name").add_component<ui::InputField>();
  f.characterLimit = 2;
  f.type("ÉLODIE");
  EXPECT_EQ(f.text, "ÉL");
  f.characterLimit = 1;
  f.type("€");
  EXPECT_EQ(f.text, "€");
  EXPECT_EQ(f.caretPosition, 1);
}

}  // namespace
