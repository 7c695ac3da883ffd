// The replay file: what goes in comes out to the bit, and whatever is wrong with a file is
// refused with a reason, never read past its end.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "game/replay/replay_file.h"

namespace {

using replay::Recording;

// Gives each field that expect_same compares a value that is awkward to store: a negative chapter,
// a hash using all eight bytes, a string with a zero byte inside, an absent value and a tilt of
// -0. A new field belongs both here and in expect_same, or its loss would go unnoticed.
Recording sample() {
  Recording r;
  r.version = "1.2.3-abc";
  r.scene = "London";
  r.level = 2;
  r.chapter = -7;
  r.course_hash = 0x0123456789abcdefull;
  r.lap_level = true;
  r.tilt_steering = false;
  r.physics_carry = 0.004;
  // One entry for each kind of value, and one the store did not have. The explicit length of 4
  // keeps the zero byte and what follows it; without it the string would end after "A".
  r.stored = {{"selectedcar", prefs::Value(std::in_place_type<int>, -3)},
              {"VolumeValue", prefs::Value(std::in_place_type<float>, 0.5f)},
              {"PlayerName", prefs::Value(std::in_place_type<std::string>, std::string("A\0ce", 4))},
              {"Absent", std::nullopt}};
  replay::Step a{replay::kGas | replay::kRight, 0, 1.0 / 60, 1};
  replay::Step b{replay::kNitro | replay::kCamera2, -0.0f, 1.0 / 60, 1};  // -0 tilt is its own value
  replay::Step c{replay::kPause | replay::kAutopilot, 0.37f, 0.013, 0};
  // 300 equal frames, then one, then two equal ones: three runs and 303 frames. A run length of
  // 300 also does not fit in a single byte.
  for (int i = 0; i < 300; ++i) r.append(a);
  r.append(b);
  r.append(c);
  r.append(c);
  r.outcome = replay::Outcome::fail;
  r.race_time = 12.5;
  r.fingerprint = 42;
  r.standings = {{"YOU", 1}, {"Viper", 2}};
  r.laps = {0.5, 35.25};
  replay::Pose p;
  p.time = 0.05f;
  p.position[0] = -12.5f;
  p.rotation[2] = 0.5f;
  r.path = {p, p};
  return r;
}

// The assertion on the run count returns from this helper alone, so the loop never indexes past
// the shorter list, but the fields after it then go unchecked and the calling test carries on.
void expect_same(const Recording& a, const Recording& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.chapter, b.chapter);
  EXPECT_EQ(a.course_hash, b.course_hash);
  EXPECT_EQ(a.lap_level, b.lap_level);
  EXPECT_EQ(a.tilt_steering, b.tilt_steering);
  EXPECT_EQ(a.physics_carry, b.physics_carry);
  EXPECT_EQ(a.stored, b.stored);
  ASSERT_EQ(a.runs.size(), b.runs.size());
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    EXPECT_TRUE(replay::same(a.runs[i].step, b.runs[i].step)) << "run " << i;
    EXPECT_EQ(a.runs[i].frames, b.runs[i].frames) << "run " << i;
  }
  EXPECT_EQ(a.outcome, b.outcome);
  EXPECT_EQ(a.race_time, b.race_time);
  EXPECT_EQ(a.fingerprint, b.fingerprint);
  EXPECT_EQ(a.standings, b.standings);
  EXPECT_EQ(a.laps, b.laps);
  EXPECT_EQ(a.path, b.path);
}

TEST(ReplayFile, ComesBackAsItWentInToTheBit) {
  Recording r = sample();
  // Equal frames share a run; a -0 tilt does not pass for 0.
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[0].frames, 300u);
  EXPECT_EQ(r.runs[2].frames, 2u);
  EXPECT_EQ(r.frames(), 303u);
  std::string error;
  auto back = replay::decode(replay::encode(r), &error);
  ASSERT_TRUE(back) << error;
  expect_same(r, *back);
  // Checked by its sign bit because == holds -0 and 0 equal, so a plain comparison would miss a
  // lost sign.
  EXPECT_TRUE(std::signbit(back->runs[1].step.tilt));
  EXPECT_EQ(replay::peek_version(replay::encode(r)), "1.2.3-abc");
}

TEST(ReplayFile, AFrameOfADifferentRunCostsOnlyWhatChanged) {
  Recording r;
  r.append({replay::kGas, 0, 1.0 / 60, 1});
  // Taking the difference of two whole encodings cancels out everything the files share, leaving
  // only the cost of the second run: 1 + 2 + 1 = 4 bytes.
  const std::size_t one = replay::encode(r).size();
  r.append({replay::kGas | replay::kLeft, 0, 1.0 / 60, 1});
  // A change mark, the two bytes of input and the run's length.
  EXPECT_EQ(replay::encode(r).size(), one + 4);
}

TEST(ReplayFile, EveryCutOfAFileIsRefused) {
  const std::string bytes = replay::encode(sample());
  // Runs from the empty file to one byte short of the whole. The error string is new each time, so
  // a reason left from an earlier cut cannot pass for this one's.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(replay::decode(bytes.substr(0, n), &error)) << n << " bytes";
    EXPECT_FALSE(error.empty()) << n << " bytes";
  }
}

TEST(ReplayFile, AChangedByteAnywhereIsRefused) {
  const std::string bytes = replay::encode(sample());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    // Flipping one bit guarantees that the byte differs from what it was. Only the refusal is
    // checked, since the reason depends on which part was hit.
    damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
    std::string error;
    EXPECT_FALSE(replay::decode(damaged, &error)) << "byte " << i;
  }
}

TEST(ReplayFile, RefusalsSayWhatIsWrong) {
  const std::string good = replay::encode(sample());
  std::string format = good;
  // The checksum is not made anew after this change, yet the reason expected is the format and not
  // damage, so the format has to be reported ahead of a checksum mismatch.
  format[8] = 9;
  // Files whose checksum matches but whose content a recording never holds.
  auto with = [](auto change) {
    // The change is made before encoding, so the checksum covers the bad value and only the checks
    // on the content itself can refuse it.
    Recording r = sample();
    change(r);
    return replay::encode(r);
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a cityracer replay"},
      {"text", "a page of text, long enough to pass for a file of some other kind", "not a cityracer replay"},
      {"format", format, "format 9"},
      {"cut", good.substr(0, good.size() - 3), "damaged or cut short"},
      {"tail", good + "x", "damaged or cut short"},
      {"tilt", with([](Recording& r) { r.runs[0].step.tilt = 2; }), "tilt is out of range"},
      {"nan frame", with([](Recording& r) { r.runs[0].step.dt = std::nan(""); }),
       "frame time is out of range"},
      {"scale", with([](Recording& r) { r.runs[0].step.scale = -1; }), "time scale is out of range"},
      {"input", with([](Recording& r) { r.runs[0].step.input = 0x8000; }), "inputs of no known kind"},
      {"empty run", with([](Recording& r) { r.runs[0].frames = 0; }), "frame count is out of range"},
      {"outcome", with([](Recording& r) { r.outcome = static_cast<replay::Outcome>(7); }), "no known kind"},
      {"carry", with([](Recording& r) { r.physics_carry = std::numeric_limits<double>::infinity(); }),
       "physics carry is out of range"},
      {"path", with([](Recording& r) { r.path[0].rotation[0] = 3; }), "path is out of range"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(replay::decode(c.bytes, &error)) << c.name;
    // Each reason is just a part of the message, so the wording around it may change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
