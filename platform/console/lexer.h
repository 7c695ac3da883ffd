#pragma once
// Reading script lines: words, quoted texts with their escapes, and the places where a line
// splits (the comparison operator, argument commas) found outside quotes only.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// What is wrong with a script line; the runner adds the source name and line number.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool is_blank(char c);
std::string_view trim(std::string_view s);
// Blank lines and lines whose first non-blank character is '#'.
bool is_ignored(std::string_view line);

// Reads the quoted text that starts at s[pos] == '"'; pos ends just past the closing quote.
// Only \" and \\ are escapes: any other backslash stays as it is.
std::string read_quoted(std::string_view s, std::size_t& pos);
// The text written with quotes and escapes, as paths print names that need them.
std::string quote(std::string_view text);

// The end of the quoted text starting at s[pos] == '"' (just past its closing quote).
std::size_t skip_quoted(std::string_view s, std::size_t pos);

struct OperatorAt {
  std::size_t at = 0;
  std::size_t length = 0;
};
// The first of == != <= >= ~= < > outside quotes.
std::optional<OperatorAt> find_operator(std::string_view s);
// The first `c` outside quotes, or npos.
std::size_t find_outside_quotes(std::string_view s, char c, std::size_t from = 0);
// Pieces between the `sep` characters outside quotes, each trimmed.
std::vector<std::string_view> split_outside_quotes(std::string_view s, char sep);

// Takes a line apart from left to right.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool at_end();
  // Up to the next blank; empty at the end.
  std::string_view word();
  // A run of non-blank characters where quoted parts may hold blanks (a reference).
  std::string_view token();
  // A quoted text, or else the next word.
  std::string text_or_word();
  // A quoted text that must be all that is left, or else the rest of the line as it is.
  std::string text_or_rest();
  std::string_view rest();
  // Fails with "`what`: unexpected X" when anything is left.
  void expect_end(std::string_view what);

 private:
  void skip_blanks();
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace console
