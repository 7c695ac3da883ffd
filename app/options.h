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
  bool verbose = false;  // the log's debug lines reach the terminal too
  // The window; used when there is a display and --headless is not given.
  int window_width = 1280;
  int window_height = 720;
  bool fullscreen = false;
  std::string scene;         // the scene the window starts at (name or build index); empty: the usual one
  int bench_frames = 0;      // above 0: time that many frames at each render quality and exit
  bool bench_drive = false;  // the bench's player's car drives itself and fires the nitro
  bool bench_no_effects = false;  // the bench spawns and draws no effects, to weigh what they cost
  std::string replay;             // a recorded race to play back instead of the game
  bool version = false;           // print the program's version and exit
};

// Null (with `error` set) when the command line is wrong.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string* error);
std::string default_data_dir();
const char* usage();

}  // namespace app
