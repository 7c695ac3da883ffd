#include "app/options.h"

#include <cstdlib>

namespace app {

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string* error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        *error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.data_dir = *v;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      o.script = *v;
    } else {
      *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::string default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cityracer";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/cityracer";
  return ".cityracer";
}

const char* usage() {
  return "usage: cityracer [--headless] [--data-dir DIR] [--script FILE|-] [--fresh]\n"
         "  --headless      run without a window, at a fixed frame time\n"
         "  --data-dir DIR  keep saved progress in DIR (default $XDG_DATA_HOME/cityracer)\n"
         "  --script FILE   run console commands from FILE ('-' for standard input); exit 0 when every\n"
         "                  expect held, 1 when one failed, 2 on a script error\n"
         "  --fresh         start with an empty saved state (the old store file is removed)\n";
}

}  // namespace app
