/*
 * Splits script text into views and unquoted strings. skip_quoted alone decides where a quoted
 * text ends; read_quoted, both searches, the splitter and the Scanner's quote-aware reads rely on
 * it, so an unclosed quote ends in a ScriptError whichever of them meets it. The views that trim,
 * the splitter and the Scanner hand out point into the caller's text and need it to stay alive. A
 * Scanner keeps one position that its reads move forward, so the order of calls decides what each
 * one gets.
 */
#include "platform/console/lexer.h"

namespace console {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool is_ignored(std::string_view line) {
  std::string_view t = trim(line);
  return t.empty() || t.front() == '#';
}

std::size_t skip_quoted(std::string_view s, std::size_t pos) {
  for (std::size_t k = pos + 1; k < s.size(); ++k) {
    // An escape is stepped over as a pair, so in `"a\\"` the last quote closes the text, while in
    // `"a\"` it is escaped and the text counts as unclosed.
    if (s[k] == '\\' && k + 1 < s.size() && (s[k + 1] == '"' || s[k + 1] == '\\'))
      ++k;
    else if (s[k] == '"')
      return k + 1;
  }
  throw ScriptError("a quoted text has no closing quote");
}

std::string read_quoted(std::string_view s, std::size_t& pos) {
  // Finding the end first means an unclosed text throws before pos is changed.
  std::size_t end = skip_quoted(s, pos);
  std::string out;
  for (std::size_t k = pos + 1; k + 1 < end; ++k) {
    if (s[k] == '\\' && k + 2 < end && (s[k + 1] == '"' || s[k + 1] == '\\')) ++k;
    out += s[k];
  }
  pos = end;
  return out;
}

std::string quote(std::string_view text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::size_t find_outside_quotes(std::string_view s, char c, std::size_t from) {
  for (std::size_t k = from; k < s.size();) {
    if (s[k] == '"') {
      k = skip_quoted(s, k);
      continue;
    }
    if (s[k] == c) return k;
    ++k;
  }
  return std::string_view::npos;
}

std::optional<OperatorAt> find_operator(std::string_view s) {
  for (std::size_t k = 0; k < s.size();) {
    char c = s[k];
    if (c == '"') {
      k = skip_quoted(s, k);
      continue;
    }
    char next = k + 1 < s.size() ? s[k + 1] : '\0';
    // Two-character operators are tried first, or `a<=5` would give `<` instead of `<=` at 1. A
    // lone `=`, `!` or `~` is passed over.
    if (next == '=' && (c == '=' || c == '!' || c == '<' || c == '>' || c == '~')) return OperatorAt{k, 2};
    if (c == '<' || c == '>') return OperatorAt{k, 1};
    ++k;
  }
  return std::nullopt;
}

std::vector<std::string_view> split_outside_quotes(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = find_outside_quotes(s, sep, start);
    if (at == std::string_view::npos) {
      // The tail is added even when empty: "a," gives "a" and "", and an empty text gives one
      // empty piece.
      out.push_back(trim(s.substr(start)));
      return out;
    }
    out.push_back(trim(s.substr(start, at - start)));
    start = at + 1;
  }
}

void Scanner::skip_blanks() {
  while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
}

bool Scanner::at_end() {
  skip_blanks();
  return pos_ >= text_.size();
}

std::string_view Scanner::word() {
  skip_blanks();
  std::size_t start = pos_;
  while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

std::string_view Scanner::token() {
  skip_blanks();
  std::size_t start = pos_;
  while (pos_ < text_.size() && !is_blank(text_[pos_])) {
    // From `"Main Menu"/Play now` this takes `"Main Menu"/Play`, quotes included, for the
    // reference parser to unquote.
    if (text_[pos_] == '"')
      pos_ = skip_quoted(text_, pos_);
    else
      ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

std::string Scanner::text_or_word() {
  skip_blanks();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    std::string t = read_quoted(text_, pos_);
    if (pos_ < text_.size() && !is_blank(text_[pos_]))
      throw ScriptError("unexpected text after a closing quote");
    return t;
  }
  return std::string(word());
}

std::string Scanner::text_or_rest() {
  skip_blanks();
  if (pos_ < text_.size() && text_[pos_] == '"') {
    std::string t = read_quoted(text_, pos_);
    if (!at_end()) throw ScriptError("unexpected text after a closing quote");
    return t;
  }
  return std::string(rest());
}

std::string_view Scanner::rest() {
  skip_blanks();
  std::string_view r = trim(text_.substr(pos_));
  // Everything left counts as consumed, so at_end() holds afterwards.
  pos_ = text_.size();
  return r;
}

void Scanner::expect_end(std::string_view what) {
  if (at_end()) return;
  throw ScriptError(std::string(what) + ": unexpected \"" + std::string(rest()) + "\"");
}

}  // namespace console
