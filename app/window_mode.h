#pragma once
// The game in a window, and the frame-time bench.
#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"
#include "game/replay/replay_file.h"

namespace app {

// Plays until the window closes or the game quits; with a script, runs it against the live
// window and ends with its status; with a recording, plays it back (status 0 when it drove as
// recorded, 1 when not; the recording is taken only when the window opened). Empty when no
// window can be opened here.
std::optional<int> run_window(const Options& opt, const std::filesystem::path& data_dir,
                              replay::Recording* recording = nullptr);

// A message the player must see before the game ends, in a box of its own on the screen;
// returns once it is closed, false when no box could be shown.
bool show_message(const std::string& title, const std::string& text);

// Times `opt.bench_frames` frames of a race at 1280x720 at each render quality and prints the
// median frame times. Uses a window when it can, else an offscreen context.
int run_bench(const Options& opt);

}  // namespace app
