#include "platform/engine/log_echo.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Lines may carry text from a server or a file: on the terminal each stays one line, and no
// control character reaches it to move the cursor or change the colours.
void put_plain(std::ostream& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      out << "\\x" << kHex[u >> 4] << kHex[u & 15];
    else
      out << c;
  }
}

bool worth_copying(std::uint64_t seen) {
  if (seen <= 1) return true;
  std::uint64_t mark = 1;
  while (mark < seen) mark *= 10;
  return mark == seen;
}

const char* level_prefix(Severity s) {
  switch (s) {
    case Severity::kDebug:
      return "";
    case Severity::kInfo:
      return ": ";
    case Severity::kWarning:
      return ": warning: ";
    case Severity::kError:
      return ": error: ";
  }
  return ": ";
}

}  // namespace

std::function<void(const LogLine&)> terminal_echo(std::ostream& out, std::string program, bool verbose) {
  return [&out, program = std::move(program), verbose](const LogLine& line) {
    if (!verbose && line.severity == Severity::kDebug) return;
    if (!worth_copying(line.count)) return;
    // Debug lines are the game talking to whoever asked for them, so they come without the
    // program's name; everything else says which program it is from.
    if (line.severity != Severity::kDebug) out << program << level_prefix(line.severity);
    if (!line.source.empty()) {
      put_plain(out, line.source);
      out << ": ";
    }
    put_plain(out, line.text);
    if (line.count > 1) out << "  (" << line.count << " times)";
    out << '\n';
  };
}

}  // namespace engine
