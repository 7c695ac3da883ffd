// The mix's last stage: headroom on every voice and a limiter that keeps the sum under -1 dBFS.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/levels.h"
#include "platform/audio/master_bus.h"

namespace {

constexpr int kRate = 44100;

// Stereo frames of `voices` full-scale sines at different notes added together, as the mixer
// adds its channels before the bus.
std::vector<float> sum_of_sines(int voices, double seconds) {
  const int frames = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<std::size_t>(frames) * 2, 0.0f);
  for (int i = 0; i < frames; ++i)
    for (int v = 0; v < voices; ++v) {
      float x = static_cast<float>(std::sin(6.283185307 * (110.0 + 37.0 * v) * i / kRate));
      s[2 * i] += x;
      s[2 * i + 1] += x;
    }
  return s;
}

TEST(MasterBus, HowEverManyVoicesAddUpNothingPassesTheCeiling) {
  for (int voices : {1, 2, 4, 8, 32}) {
    audio::MasterBus bus(kRate, 2);
    std::vector<float> s = sum_of_sines(voices, 0.5);
    bus.process(s.data(), s.size());
    audio::Levels l = audio::measure_levels(s);
    EXPECT_LE(l.peak, audio::MasterBus::kCeiling) << voices << " voices";
    EXPECT_LE(l.peak_dbfs(), -1.0) << voices << " voices";
    EXPECT_EQ(l.clipped_share, 0) << voices << " voices";
  }
}

TEST(MasterBus, AQuietMixPassesWithTheHeadroomOnly) {
  audio::MasterBus bus(kRate, 2);
  std::vector<float> s = sum_of_sines(1, 0.1);
  for (float& x : s) x *= 0.5f;
  std::vector<float> in = s;
  bus.process(s.data(), s.size());
  for (std::size_t i = 0; i < s.size(); ++i) ASSERT_FLOAT_EQ(s[i], in[i] * audio::MasterBus::kHeadroom);
  EXPECT_EQ(bus.gain(), 1);
}

TEST(MasterBus, TheLimiterLetsGoAfterALoudMoment) {
  audio::MasterBus bus(kRate, 2);
  std::vector<float> loud = sum_of_sines(8, 0.1);
  bus.process(loud.data(), loud.size());
  EXPECT_LT(bus.gain(), 0.5f);
  std::vector<float> quiet(2 * kRate, 0.1f);  // a second of a quiet mix
  bus.process(quiet.data(), quiet.size());
  EXPECT_GT(bus.gain(), 0.99f);
  EXPECT_NEAR(quiet.back(), 0.1f * audio::MasterBus::kHeadroom, 1e-3f);
}

TEST(MasterBus, SamplesThatAreNotNumbersBecomeSilence) {
  audio::MasterBus bus(kRate, 2);
  std::vector<float> s = {NAN, INFINITY, -INFINITY, 0.2f};
  bus.process(s.data(), s.size());
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 0);
  EXPECT_EQ(s[2], 0);
  EXPECT_FLOAT_EQ(s[3], 0.1f);
  EXPECT_EQ(bus.gain(), 1);  // and they do not duck what follows
}

TEST(Levels, PeakAndTheShareAtFullScale) {
  audio::Levels l = audio::measure_levels({0.5f, -1.0f, 1.0f, 0.25f});
  EXPECT_FLOAT_EQ(l.peak, 1);
  EXPECT_DOUBLE_EQ(l.clipped_share, 0.5);
  EXPECT_DOUBLE_EQ(l.peak_dbfs(), 0);
  EXPECT_EQ(audio::measure_levels({}).clipped_share, 0);
  EXPECT_TRUE(std::isinf(audio::measure_levels({0, 0}).peak_dbfs()));
}

}  // namespace
