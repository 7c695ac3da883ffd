// Scenes, frame time, frames and waiting.
#include "tests/console/fixture.h"

namespace console_test {
namespace {

// Covers the commands that move the world forward. dt sets the length of later frames without
// running one, frames runs a count, wait turns seconds into a count, and scene runs one frame
// after loading. The probe's own counter and world.time() are compared to see both sides.
TEST_F(ConsoleTest, SceneLoadsByNameOrIndexAndRunsItsFirstFrameAtTheCurrentDt) {
  ASSERT_EQ(run("dt 0.25\n"
                "scene Track\n"
                "print scene\n"
                "print sceneindex\n"
                "scene 0\n"
                "print scene\n"
                "print TestProbe.frames_seen\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(out(), "Track\n1\nGarage\n1\n");
  EXPECT_DOUBLE_EQ(world.time().unscaled_delta, 0.25);
  // Each of the two loads ran one frame, and the count carries on across scenes. The new Garage
  // probe saw just the second.
  EXPECT_EQ(world.time().frame, 2u);
}

TEST_F(ConsoleTest, UnknownScenesAreScriptErrors) {
  for (std::string_view line : {"scene Nowhere", "scene 7", "scene -1", "scene 99999999999", "scene"}) {
    EXPECT_EQ(run(line), console::kScriptError) << line;
    EXPECT_EQ(out().rfind("test.crs:1: ", 0), 0u) << out();
  }
  EXPECT_EQ(world.active_scene_name(), "Garage");
}

TEST_F(ConsoleTest, FramesRunThatManyFramesAtTheCurrentDt) {
  ASSERT_EQ(run("frames 3\ndt 0.5\nframes 2\nframes 0\n"), console::kPassed) << out();
  EXPECT_EQ(probe().frames_seen, 5);
  // The first three frames use the default 1/60 s and the next two 0.5 s, so 0.05 + 1.0.
  EXPECT_NEAR(world.time().unscaled_time, 3 / 60.0 + 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(console.dt(), 0.5);
}

TEST_F(ConsoleTest, WaitRunsTheFramesThatReachTheTimeWithinRounding) {
  struct Case {
    std::string_view dt, seconds;
    int frames;
  };
  // The count rounds up: 0.25 / 0.1 is 2.5, so 3 frames run.
  const Case cases[] = {
      {"0.1", "0.3", 3},   // 0.3 / 0.1 is a hair under 3
      {"0.1", "0.25", 3},  // a partial frame still runs
      {"0.1", "0.2", 2},  {"0.5", "0", 0}, {"0.02", "0.1", 5}, {"0.0166666666666667", "1", 60}, {"3", "1", 1},
  };
  for (const auto& c : cases) {
    // The same probe serves all rows, so each row measures a difference.
    int before = probe().frames_seen;
    ASSERT_EQ(run("dt " + std::string(c.dt) + "\nwait " + std::string(c.seconds)), console::kPassed) << out();
    EXPECT_EQ(probe().frames_seen - before, c.frames) << "dt " << c.dt << ", wait " << c.seconds;
  }
}

TEST_F(ConsoleTest, WaitPassesAtTimeScaleZero) {
  ASSERT_EQ(run("dt 0.5\n"
                "call TestProbe.SetTimeScale(0)\n"
                "wait 1\n"
                "expect timescale == 0\n"),
            console::kPassed)
      << out();
  EXPECT_EQ(probe().frames_seen, 2);
  // Waiting goes by unscaled time; scaled time stands still here and would not reach the target.
  EXPECT_DOUBLE_EQ(world.time().time, 0);
  EXPECT_DOUBLE_EQ(world.time().unscaled_time, 1);
}

TEST_F(ConsoleTest, BadTimesAreScriptErrors) {
  // Huge frame counts and waits are refused up front instead of being started.
  for (std::string_view line : {"dt 0", "dt -1", "dt fast", "dt", "dt 1 2", "frames -1", "frames 1.5",
                                "frames many", "frames 2000000000", "wait -1", "wait soon", "wait 1e12"}) {
    EXPECT_EQ(run(line), console::kScriptError) << line;
  }
  EXPECT_EQ(probe().frames_seen, 0);
}

}  // namespace
}  // namespace console_test
