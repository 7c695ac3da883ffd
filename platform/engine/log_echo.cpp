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

}  // namespace

std::function<void(const LogLine&)> terminal_echo(std::ostream& out, std::string program, bool every_line) {
  return [&out, program = std::move(program), every_line](const LogLine& line) {
    if (!every_line && line.severity == Severity::kInfo) return;
    if (!worth_copying(line.count)) return;
    if (line.severity != Severity::kInfo) {
      out << program << (line.severity == Severity::kError ? ": error: " : ": warning: ");
      if (!line.source.empty()) {
        put_plain(out, line.source);
        out << ": ";
      }
    }
    put_plain(out, line.text);
    if (line.count > 1) out << "  (" << line.count << " times)";
    out << '\n';
  };
}

}  // namespace engine
