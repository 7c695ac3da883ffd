#pragma once
// The editing rules of a one-line text field, apart from any control: text in UTF-8, a caret
// between characters, and an optional limit on the number of characters. A character is a
// code point, so a limit or a caret move never splits one. What is typed keeps only whole
// UTF-8 characters that are no control codes: bytes that do not form one, line breaks and tabs
// are dropped.
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

struct TextEdit {
  std::string text;
  std::size_t caret = 0;  // a byte offset into text, always at the start of a character
  int limit = 0;          // characters; 0 or less: no limit

  // Each returns whether the text changed.
  bool insert(std::string_view typed);  // at the caret, as far as the limit leaves room
  bool backspace();                     // the character before the caret
  bool erase_forward();                 // the character after it (the Delete key)
  void left();
  void right();
  void home() { caret = 0; }
  void end() { caret = text.size(); }
  // One of the editing keys by its name ("backspace", "delete", "left", "right", "home",
  // "end"); false for any other key.
  bool key(std::string_view name, bool* changed = nullptr);
};

// Characters (code points) in a string the rules above made.
std::size_t character_count(std::string_view text);
// The byte offset of character `index`, or the end when there are fewer; and back.
std::size_t byte_offset(std::string_view text, std::size_t index);
std::size_t character_index(std::string_view text, std::size_t byte);

}  // namespace ui
