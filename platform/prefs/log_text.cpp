/*
 * Turns arbitrary bytes into text that stays on one log line: keys are quoted, escaped and cut,
 * while longer messages only have their line breaks folded.
 */
#include "platform/prefs/log_text.h"

namespace prefs {

namespace {

constexpr std::size_t kMaxKeyBytes = 80;

}  // namespace

std::string quoted_key(std::string_view key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // The limit counts input bytes, so escapes can make the output longer: 80 control bytes become
  // 320 characters between the quotes.
  for (std::size_t i = 0; i < key.size() && i < kMaxKeyBytes; ++i) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7f) {
      out.append("\\x").push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
  if (key.size() > kMaxKeyBytes) out.append("... (").append(std::to_string(key.size())).append(" bytes)");
  return out;
}

std::string one_line(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A carriage return and newline pair gives one separator: "a\r\nb" becomes "a; b".
    if (c == '\n') {
      out.append("; ");
    } else if (c != '\r') {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace prefs
