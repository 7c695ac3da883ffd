/*
 * Turns the command line into an Options value, and supplies the default data folder and the help
 * text. Arguments are read once from left to right; an option that takes a value consumes the
 * argument after it, and the first mistake ends the parse with a message and no options. Nothing
 * is acted on here: the caller decides what the flags lead to and which of them takes precedence.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

// A whole number from 1 to `max`, nothing else in the text.
std::optional<int> count(std::string_view text, int max) {
  // Stays 0 when nothing could be read.
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Each test refuses a different input: `ec` an empty text, letters first or a number too big for
  // int; `end` anything left over, as in "12a"; the range 0, negatives and values above `max`.
  // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail too.
  if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > max) return std::nullopt;
  return v;
}

}  // namespace

// `error` must not be null, and is written only on failure. A repeated option keeps its last
// value. --help does not stop the parse, so a wrong argument after it still fails.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string* error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures `i` by reference and moves it on, so the loop does not read the value again as an
    // option. It must be called once per option.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        *error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like: "--script --fresh" names a script
      // called "--fresh" and does not set `fresh`.
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fresh") {
      o.fresh = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      // An empty value counts as not given: the caller then uses the default folder.
      o.data_dir = *v;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--window") {
      auto v = value("--window");
      if (!v) return std::nullopt;
      // Splits at the first 'x': "1280x720" gives x = 4, then "1280" and "720". In "1x2x3" the
      // second part is "2x3", which `count` refuses.
      std::size_t x = v->find('x');
      std::optional<int> w, h;
      // Without an 'x' both stay empty and fall into the same error as a bad number.
      if (x != std::string::npos) {
        w = count(std::string_view(*v).substr(0, x), 16384);
        h = count(std::string_view(*v).substr(x + 1), 16384);
      }
      if (!w || !h) {
        *error = "--window needs a size WxH such as 1280x720, not " + *v;
        return std::nullopt;
      }
      // Stored only once both sides are valid, each from 1 to 16384.
      o.window_width = *w;
      o.window_height = *h;
    } else if (a == "--scene") {
      auto v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--replay") {
      auto v = value("--replay");
      if (!v) return std::nullopt;
      o.replay = *v;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--bench-frames") {
      auto v = value("--bench-frames");
      if (!v) return std::nullopt;
      // Zero is refused because `bench_frames` at 0 means that no bench was asked for.
      auto n = count(*v, 1'000'000);
      if (!n) {
        *error = "--bench-frames needs a number of frames from 1 to 1000000, not " + *v;
        return std::nullopt;
      }
      o.bench_frames = *n;
    } else if (a == "--bench-drive") {
      o.bench_drive = true;
    } else if (a == "--bench-no-effects") {
      o.bench_no_effects = true;
    } else {
      *error = "unknown option " + a;
      // Bare words end here too, and so does the "--scene=NAME" form, since options are compared
      // whole and values come as separate arguments.
      return std::nullopt;
    }
  }
  return o;
}

// The first variable that is set and not empty wins. With XDG_DATA_HOME unset and HOME=/home/me
// the result is /home/me/.local/share/cityracer. The folder is not created here.
std::string default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cityracer";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/cityracer";
  // With neither variable the folder is relative, so it depends on the directory the game is
  // started from.
  return ".cityracer";
}

const char* usage() {
  // One string literal joined from adjacent pieces: it lives as long as the program and must not
  // be freed. Each piece needs its own "\n". A change to an option's limits or defaults has to be
  // made in this text by hand.
  return "usage: cityracer [--headless] [--data-dir DIR] [--script FILE|-] [--fresh] [--verbose]\n"
         "                 [--window WxH] [--fullscreen] [--scene NAME] [--bench-frames N]\n"
         "                 [--bench-drive] [--bench-no-effects]\n"
         "       cityracer --replay FILE [--headless] [--data-dir DIR] [--window WxH] [--fullscreen]\n"
         "  --headless      run without a window, at a fixed frame time (the default without a display)\n"
         "  --data-dir DIR  keep saved progress in DIR (default $XDG_DATA_HOME/cityracer); one copy of the\n"
         "                  game runs per folder: a second one exits with status 3\n"
         "  --script FILE   run console commands from FILE ('-' for standard input); exit 0 when every\n"
         "                  expect held, 1 when one failed, 2 on a script error\n"
         "  --fresh         start with an empty saved state (the old store file is removed)\n"
         "  --verbose       show the whole log on standard error, the game's own diagnostic lines too;\n"
         "                  without it only notices, warnings and errors reach the terminal\n"
         "  --window WxH    the window's size (default 1280x720); a script runs against the window too\n"
         "  --fullscreen    fill the screen\n"
         "  --scene NAME    the scene the window starts at (name or build index)\n"
         "  --bench-frames N  time N frames of a race (Chapter1, or the --scene) at 1280x720 at each\n"
         "                  render quality, print the median frame times, the draws and the load\n"
         "                  time and exit\n"
         "  --bench-drive   in the bench the player's car drives itself round the course and fires\n"
         "                  the nitro, so its effects are drawn too (without it the player's car\n"
         "                  stands at the start)\n"
         "  --bench-no-effects  in the bench no effects are spawned or drawn: beside a bench with\n"
         "                  them, what they cost\n"
         "  --replay FILE   play back a recorded race (the data folder's replays/ and best_runs/ hold\n"
         "                  them): in the window, or headless printing the result and the standings;\n"
         "                  exit 0 when it drove as recorded, 1 when it did not, 2 when the file is\n"
         "                  refused (damaged, or recorded by another version)\n"
         "  --version       print the program's version\n";
}

}  // namespace app
