#pragma once
// The copy of the log the player sees on the terminal.
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/engine/log.h"

namespace engine {

// Copies warnings and errors to `out`, one line each, as "PROGRAM: error: SOURCE: LINE", and
// notices as "PROGRAM: SOURCE: LINE"; with `verbose`, the debug lines too, as "SOURCE: LINE".
// Components that log every frame would flood the terminal, so a line is copied when it is new
// and again at every tenfold repeat, with its count (lines past the log's distinct-line limit
// always are).
std::function<void(const LogLine&)> terminal_echo(std::ostream& out, std::string program, bool verbose);

}  // namespace engine
