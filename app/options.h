#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool fresh = false;    // start from an empty preference store (tests)
  std::string data_dir;  // empty: the default persistent data folder
  std::string script;    // empty: none; "-": standard input
  bool help = false;
};

// Null (with `error` set) when the command line is wrong.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string* error);
std::string default_data_dir();
const char* usage();

}  // namespace app
