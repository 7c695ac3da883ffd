// The program itself in a window on a virtual X display: a race as the player sees it, the
// pause button clicked with the pointer, and a button on the pause panel clicked to resume.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/window/png_read.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path p = fs::path(dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

struct Rgb {
  int r, g, b;
};
Rgb at(const render::Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2]};
}
std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
bool orange(Rgb c) {
  return c.r > 200 && c.g > 110 && c.g < 190 && c.b < 70;
}
// How many colours a region has, to the nearest 16 levels: a flat fill has one.
std::size_t colours(const render::Image& img, int x0, int y0, int x1, int y1) {
  std::set<int> seen;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb c = at(img, x, y);
      seen.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  return seen.size();
}

struct How {
  bool real_sound = false;  // SDL's own choice of sound driver, not its silent one
  bool fresh = true;        // from an empty saved state
};

// A run of the program under xvfb-run, with its files in a folder of its own.
class InAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_run_ = find_program("xvfb-run");
    if (xvfb_run_.empty()) GTEST_SKIP() << "xvfb-run is not installed (tools/setup installs it)";
    const char* program = std::getenv("CR_CITYRACER");
    if (!program) GTEST_SKIP() << "CR_CITYRACER does not name the program";
    program_ = program;
    dir_ = fs::temp_directory_path() / ("cr-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // Runs the script in a window of kW x kH; the exit status, with everything printed in `output_`.
  int run(const std::string& script, How how = {}) {
    std::ofstream(dir_ / "window.crs") << script;
    // Under the sanitizers, the program's leak check comes after Mesa and SDL have unloaded the
    // driver modules whose memory they keep, so those leaks cannot be told apart by module; the
    // window's own code is leak-checked in-process by the render and mixer tests instead.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string sanitizers = asan ? "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0' " : "";
    std::string sound = how.real_sound ? "env -u SDL_AUDIODRIVER " : "SDL_AUDIODRIVER=dummy ";
    std::string cmd = sanitizers + "LIBGL_ALWAYS_SOFTWARE=1 " + sound + "'" + xvfb_run_ +
                      "' -a -s '-screen 0 1280x720x24' '" + program_ + "' --window " + std::to_string(kW) +
                      "x" + std::to_string(kH) + " --data-dir '" + file("data") +
                      (how.fresh ? "' --fresh" : "'") + " --script '" + file("window.crs") + "' >'" +
                      file("out.txt") + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream f(dir_ / "out.txt");
    output_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  render::Image screenshot(const std::string& name) {
    std::string error;
    auto img = window_test::read_png(file(name), &error);
    EXPECT_TRUE(img) << error << "\n" << output_;
    return img ? *img : render::Image{};
  }

  std::string xvfb_run_, program_, output_;
  fs::path dir_;
};

TEST_F(InAWindow, ARaceIsDrawnPausedByThePointerAndResumedFromThePanel) {
  // The pause button sits at (880, 470) on the 1920 x 1080 canvas, 110 across: a third of that
  // on this window. The pause panel's resume button is in the middle. The script's expectations
  // say that the first stopped time and the second restarted it.
  int status =
      run("scene Chapter1\n"
          "frames 30\n"
          "screenshot \"" +
          file("race.png") +
          "\"\n"
          "expect timescale == 1\n"
          "pointer down 613 23\n"
          "pointer up 613 23\n"
          "frames 2\n"
          "expect timescale == 0\n"
          "expect UIManager.pause.active == true\n"
          "screenshot \"" +
          file("paused.png") +
          "\"\n"
          "pointer down 320 180\n"
          "pointer up 320 180\n"
          "frames 2\n"
          "expect timescale == 1\n"
          "expect UIManager.pause.active == false\n");
  EXPECT_EQ(status, 0) << output_;
  EXPECT_EQ(output_.find("running headless"), std::string::npos) << output_;

  render::Image race = screenshot("race.png"), paused = screenshot("paused.png");
  ASSERT_EQ(race.width, kW);
  ASSERT_EQ(race.height, kH);
  ASSERT_EQ(paused.width, kW);
  ASSERT_EQ(paused.height, kH);

  // The pause button's face, beside its "II".
  for (auto [x, y] : {std::pair{601, 11}, {625, 11}, {601, 35}, {625, 35}})
    EXPECT_TRUE(orange(at(race, x, y))) << x << "," << y << " " << at(race, x, y);
  EXPECT_FALSE(orange(at(race, 580, 23))) << "left of the button";
  // Without meshes the road half of the view would be the plain gradient under the horizon,
  // and the minimap in the top right corner one flat colour.
  EXPECT_GE(colours(race, 0, kH / 2, kW / 2, kH), 4u);
  const int map_x0 = static_cast<int>(0.78 * kW) + 4,
            map_x1 = 590;  // short of the pause button over its corner
  const int map_y0 = static_cast<int>((1 - 0.97) * kH) + 4, map_y1 = static_cast<int>((1 - 0.7) * kH) - 4;
  EXPECT_GE(colours(race, map_x0, map_y0, map_x1, map_y1), 3u);

  // The pause panel: its resume button in the middle (beside the caption), and the race
  // behind its dark veil.
  EXPECT_TRUE(orange(at(paused, 275, 170))) << at(paused, 275, 170);
  Rgb before = at(race, 100, 300), after = at(paused, 100, 300);
  EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 2) << before << " " << after;
}

// A player starting the game sees only what concerns them: at most one line about the sound
// (where there is no sound card, after every driver was tried), none of what the drivers or the
// game's own diagnostics print, and no debug line without --verbose.
TEST_F(InAWindow, AWindowStartPrintsOnlyNoticesAndFailures) {
  ASSERT_EQ(run("scene 0\nframes 30\n", {.real_sound = true}), 0) << output_;
  std::istringstream lines(output_);
  int no_sound = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line == "cityracer: no sound device: playing silently") ++no_sound;
    EXPECT_EQ(line.rfind("cityracer: ", 0), 0u) << "not the program's own line: " << line << "\n" << output_;
  }
  EXPECT_LE(no_sound, 1) << output_;
  EXPECT_EQ(output_.find(file("data")), std::string::npos) << "the data folder is a debug line\n" << output_;
}

// The window destroyed by another program (a window manager giving up on it: here `xdotool
// windowclose`), or its connection to the display cut (a force quit: `xdotool windowkill`),
// ends the game as the player's own close does: status 0, nothing from Xlib on the terminal,
// and the saved state whole, with what was in it before.
TEST_F(InAWindow, AWindowClosedFromOutsideQuitsCleanly) {
  const std::string xdotool = find_program("xdotool");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (tools/setup installs it)";
  const std::string data = file("data");
  ASSERT_EQ(run("setpref int coin 4321\nframes 1\n"), 0) << output_;

  // The game in the race, where the frames come fastest and the fault showed first; the window
  // closed once it shows and has drawn for a while. A game that never ends is killed.
  std::ofstream(dir_ / "close.sh") << R"(program=$1 data=$2 out=$3 how=$4
"$program" --window 640x360 --data-dir "$data" --scene Chapter1 >"$out" 2>&1 &
pid=$!
(sleep 120; kill -9 $pid) 2>/dev/null &
watchdog=$!
i=0
while [ $i -lt 600 ]; do
  w=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -n 1)
  [ -n "$w" ] && break
  i=$((i + 1)); sleep 0.1
done
[ -n "$w" ] || echo "no window came"
sleep 3
xdotool "$how" "$w"
wait $pid
echo "status $?"
kill $watchdog 2>/dev/null
)";
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string sanitizers = asan ? "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0' " : "";
  for (const char* how : {"windowclose", "windowkill"}) {
    std::string cmd = sanitizers + "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy '" + xvfb_run_ +
                      "' -a -s '-screen 0 1280x720x24' sh '" + file("close.sh") + "' '" + program_ + "' '" +
                      data + "' '" + file("game.txt") + "' " + how + " >'" + file("close.txt") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << how;
    std::ifstream log(dir_ / "close.txt"), game(dir_ / "game.txt");
    std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::string printed((std::istreambuf_iterator<char>(game)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("status 0\n"), std::string::npos) << how << "\n" << said << printed;
    EXPECT_EQ(printed.find("X "), std::string::npos) << how << "\n" << printed;

    EXPECT_EQ(run("expect pref coin == 4321\n", {.fresh = false}), 0) << how << "\n" << output_;
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << how << " " << e.path();
  }
}

}  // namespace
