// The synthesized sounds: the right sound for a clip's name, in range, loops without a seam,
// and an engine note that follows its source's pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/synth.h"

namespace {

using audio::Voice;

TEST(Synth, ClipNamesPickTheirSound) {
  struct Case {
    const char* clip;
    Voice voice;
  };
  for (const Case& c : {Case{"engine", Voice::engine},
                        {"Engine Loop", Voice::engine},
                        {"skid", Voice::skid},
                        {"click", Voice::click},
                        {"Button Click", Voice::click},
                        {"success", Voice::success},
                        {"level complete", Voice::success},
                        {"fail", Voice::fail},
                        {"menu music", Voice::music},
                        {"", Voice::tone},
                        {"whoosh", Voice::tone}})
    EXPECT_EQ(audio::voice_for(c.clip), c.voice) << c.clip;
}

TEST(Synth, EverySoundIsAudibleAndInRange) {
  for (Voice v :
       {Voice::engine, Voice::skid, Voice::click, Voice::success, Voice::fail, Voice::music, Voice::tone}) {
    std::vector<float> s = audio::synthesize(v, 44100);
    ASSERT_FALSE(s.empty()) << audio::voice_name(v);
    float peak = 0;
    for (float x : s) {
      ASSERT_TRUE(std::isfinite(x)) << audio::voice_name(v);
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LE(peak, 1.0f) << audio::voice_name(v);
    EXPECT_GT(peak, 0.1f) << audio::voice_name(v);
  }
}

TEST(Synth, LoopsJoinUpWithoutAClick) {
  for (Voice v : {Voice::engine, Voice::skid, Voice::music}) {
    std::vector<float> s = audio::synthesize(v, 44100);
    // From the last sample to the first is a step like any other step within the loop.
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest * 1.01f + 1e-3f) << audio::voice_name(v);
  }
}

TEST(Synth, TheEngineVoicePlaysItsSourcesPitchOverTheIdleNote) {
  EXPECT_FLOAT_EQ(audio::engine_frequency(1), audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(2), 2 * audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(NAN), audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(-3), 0);
  EXPECT_LT(audio::engine_frequency(1e9f), 1000);
}

TEST(Synth, TheEngineOscillatorGlidesToItsPitch) {
  audio::EngineOscillator osc(44100);
  for (int i = 0; i < 100; ++i) osc.next(80);
  EXPECT_FLOAT_EQ(osc.frequency(), 80);
  osc.next(200);
  EXPECT_LT(osc.frequency(), 100);  // no jump
  for (int i = 0; i < 44100 / 2; ++i) {
    float s = osc.next(200);
    ASSERT_LE(std::fabs(s), 1.0f);
  }
  EXPECT_NEAR(osc.frequency(), 200, 1);
}

}  // namespace
