#include "platform/ui/text_edit.h"

namespace ui {

namespace {

bool continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of s, or 0 when s does not start
// with one (a stray continuation byte, an overlong or cut-off sequence, a surrogate).
std::size_t character_length(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range the second byte must lie in
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < lo || b1 > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (!continuation(static_cast<unsigned char>(s[k]))) return 0;
  return n;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, encoded C2 80 to C2 9F).
bool is_control(std::string_view c) {
  const auto b0 = static_cast<unsigned char>(c[0]);
  if (c.size() == 1) return b0 < 0x20 || b0 == 0x7F;
  return c.size() == 2 && b0 == 0xC2 && static_cast<unsigned char>(c[1]) <= 0x9F;
}

}  // namespace

std::size_t character_count(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!continuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

std::size_t byte_offset(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (; index > 0 && at < text.size(); --index) {
    ++at;
    while (at < text.size() && continuation(static_cast<unsigned char>(text[at]))) ++at;
  }
  return at;
}

std::size_t character_index(std::string_view text, std::size_t byte) {
  return character_count(text.substr(0, std::min(byte, text.size())));
}

bool TextEdit::insert(std::string_view typed) {
  std::size_t have = character_count(text);
  const bool limited = limit > 0;
  std::string add;
  while (!typed.empty()) {
    if (limited && have >= static_cast<std::size_t>(limit)) break;
    std::size_t n = character_length(typed);
    if (n == 0) {  // not UTF-8: the byte alone is dropped
      typed.remove_prefix(1);
      continue;
    }
    if (!is_control(typed.substr(0, n))) {
      add.append(typed.substr(0, n));
      ++have;
    }
    typed.remove_prefix(n);
  }
  if (add.empty()) return false;
  caret = std::min(caret, text.size());
  text.insert(caret, add);
  caret += add.size();
  return true;
}

void TextEdit::left() {
  caret = std::min(caret, text.size());
  if (caret == 0) return;
  // Back over at most three continuation bytes, so that text that is not UTF-8 moves too.
  std::size_t steps = 0;
  do {
    --caret;
  } while (caret > 0 && ++steps < 4 && continuation(static_cast<unsigned char>(text[caret])));
}

void TextEdit::right() {
  caret = std::min(caret, text.size());
  if (caret == text.size()) return;
  ++caret;
  for (int k = 0; k < 3 && caret < text.size() && continuation(static_cast<unsigned char>(text[caret])); ++k)
    ++caret;
}

bool TextEdit::backspace() {
  const std::size_t to = std::min(caret, text.size());
  left();
  if (caret == to) return false;
  text.erase(caret, to - caret);
  return true;
}

bool TextEdit::erase_forward() {
  const std::size_t from = std::min(caret, text.size());
  right();
  if (caret == from) return false;
  text.erase(from, caret - from);
  caret = from;
  return true;
}

bool TextEdit::key(std::string_view name, bool* changed) {
  bool c = false;
  if (name == "backspace")
    c = backspace();
  else if (name == "delete")
    c = erase_forward();
  else if (name == "left")
    left();
  else if (name == "right")
    right();
  else if (name == "home")
    home();
  else if (name == "end")
    end();
  else
    return false;
  if (changed) *changed = c;
  return true;
}

}  // namespace ui
