// The synthesized sounds: the right sound for a clip's name, in range, loops without a seam,
// and an engine note that follows its source's pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/engine_voices.h"
#include "platform/audio/event_sounds.h"
#include "platform/audio/synth.h"

namespace {

using audio::Voice;

// The lookup ignores case and finds its word inside a longer name, so "Engine Loop" is still the
// engine. Where a name holds more than one word that could match, the order of matching matters:
// "level start tap" must give the click although "start tone" gives the start sound. An empty or
// unknown name falls back to the plain tone.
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
                        {"gravel", Voice::ground},
                        {"impact", Voice::impact},
                        {"nitro", Voice::nitro},
                        {"lap chime", Voice::chime},
                        {"countdown beep", Voice::beep},
                        {"start tone", Voice::start},
                        // The garage's names keep the sounds they had.
                        {"level start tap", Voice::click},
                        {"paint spray skid", Voice::skid},
                        {"", Voice::tone},
                        {"whoosh", Voice::tone}})
    EXPECT_EQ(audio::voice_for(c.clip), c.voice) << c.clip;
}

TEST(Synth, EverySoundIsAudibleAndInRange) {
  for (Voice v : audio::kAllVoices) {
    std::vector<float> s = audio::synthesize(v, 44100);
    ASSERT_FALSE(s.empty()) << audio::voice_name(v);
    float peak = 0;
    for (float x : s) {
      // This check has to come before the maximum: std::max(peak, NaN) returns peak, so a NaN
      // sample would otherwise pass unnoticed.
      ASSERT_TRUE(std::isfinite(x)) << audio::voice_name(v);
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_LE(peak, 1.0f) << audio::voice_name(v);
    EXPECT_GT(peak, 0.1f) << audio::voice_name(v);
  }
}

TEST(Synth, LoopsJoinUpWithoutAClick) {
  for (Voice v : {Voice::engine, Voice::skid, Voice::ground, Voice::music}) {
    std::vector<float> s = audio::synthesize(v, 44100);
    // From the last sample to the first is a step like any other step within the loop.
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    // The wrap from the last sample to the first is measured against the loop's own steepest step,
    // so a noisy voice may have a bigger jump there than a smooth one. The small constant leaves
    // room for rounding.
    EXPECT_LE(std::fabs(s.front() - s.back()), largest * 1.01f + 1e-3f) << audio::voice_name(v);
  }
}

TEST(Synth, TheRacesCuesAreShortQuietAndEndAtRest) {
  for (Voice v : {Voice::success, Voice::fail, Voice::nitro, Voice::chime, Voice::beep, Voice::start}) {
    std::vector<float> s = audio::synthesize(v, 44100);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, audio::kCuePeak + 1e-4f) << audio::voice_name(v);
    // Two seconds at 44100 samples a second is the longest a cue may last.
    EXPECT_LE(s.size(), 44100u * 2) << audio::voice_name(v);
    // A cue that stopped away from zero would end in a click.
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << audio::voice_name(v);
  }
  // Each cue its own: no two begin alike.
  for (Voice a : {Voice::nitro, Voice::chime, Voice::beep, Voice::start})
    for (Voice b : {Voice::nitro, Voice::chime, Voice::beep, Voice::start}) {
      if (a == b) continue;
      std::vector<float> x = audio::synthesize(a, 44100), y = audio::synthesize(b, 44100);
      double diff = 0;
      // Only the first tenth of a second, 4410 samples, is compared. A sum above 10 means the two
      // differ by more than about 0.002 a sample on average.
      for (std::size_t i = 0; i < 4410 && i < x.size() && i < y.size(); ++i) diff += std::fabs(x[i] - y[i]);
      EXPECT_GT(diff, 10) << audio::voice_name(a) << " and " << audio::voice_name(b);
    }
}

// The pitch multiplies the idle note. A NaN pitch counts as 1, a negative one gives 0 Hz, and a
// huge one is held below 1000 Hz.
TEST(Synth, TheEngineVoicePlaysItsSourcesPitchOverTheIdleNote) {
  EXPECT_FLOAT_EQ(audio::engine_frequency(1), audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(2), 2 * audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(NAN), audio::kEngineIdleHz);
  EXPECT_FLOAT_EQ(audio::engine_frequency(-3), 0);
  EXPECT_LT(audio::engine_frequency(1e9f), 1000);
}

TEST(Synth, TheEngineOscillatorGlidesToItsPitch) {
  audio::EngineOscillator osc(44100);
  // A hundred samples are only about 2 ms, yet the oscillator must already be exactly at its first
  // pitch; the later change to 200 Hz has to take many samples, but less than half a second.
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

// The power of a stretch of samples at one frequency.
double power_at(const std::vector<float>& s, double hz, int rate) {
  // Correlating with both a cosine and a sine makes the result independent of the tone's phase.
  // Dividing by the squared length makes it independent of duration: a sine of amplitude 1 gives
  // about 0.25.
  double re = 0, im = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    double ph = 6.283185307179586 * hz * static_cast<double>(i) / rate;
    re += s[i] * std::cos(ph);
    im += s[i] * std::sin(ph);
  }
  return (re * re + im * im) / static_cast<double>(s.size() * s.size());
}

// Each call starts a fresh oscillator, so equal arguments start from equal state. One second holds
// whole cycles of every whole-numbered frequency, which keeps neighbouring harmonics out of each
// other's power_at reading.
std::vector<float> engine_second(float hz, float load, int design = 0) {
  audio::EngineOscillator osc(44100, design);
  std::vector<float> s(44100);
  for (float& x : s) x = osc.next(hz, load);
  return s;
}

TEST(Synth, EachDesignFiresAsOftenAsItsCylindersSay) {
  struct Case {
    int design;
    float rpm, hz;
  };
  // At 3000 rpm the shaft turns 50 times a second, so 100 Hz for design 0 is two firings a turn,
  // and 600 Hz at 6000 rpm for design 5 is six. Designs 7 and -1 give the same result as design 0.
  for (const Case& c : {Case{0, 3000, 100},
                        {1, 3000, 150},
                        {2, 3000, 200},
                        {3, 6000, 200},
                        {4, 6000, 500},
                        {5, 6000, 600},
                        {7, 3000, 100},
                        {-1, 3000, 100}})
    EXPECT_FLOAT_EQ(audio::engine_firing_frequency(c.rpm, 1, c.design), c.hz) << c.design;
  // Without a usable rpm, zero or NaN, the note comes from the pitch in the second argument and
  // the design no longer matters.
  EXPECT_FLOAT_EQ(audio::engine_firing_frequency(0, 2, 3), audio::engine_frequency(2));
  EXPECT_FLOAT_EQ(audio::engine_firing_frequency(NAN, 1, 5), audio::kEngineIdleHz);
  EXPECT_LT(audio::engine_firing_frequency(1e9f, 1, 5), 1300);
}

TEST(Synth, EveryEngineIsHarmonicsOfItsFiringFrequencyBrighterUnderLoad) {
  const float f = 150;
  for (int design = 0; design < audio::kEngineDesigns; ++design) {
    SCOPED_TRACE(design);
    std::vector<float> coasting = engine_second(f, 0, design), full = engine_second(f, 1, design);
    for (float x : full) ASSERT_LE(std::fabs(x), 1.0f);
    for (int k = 1; k <= 4; ++k) {
      // Each harmonic stands far above the noise beside it.
      EXPECT_GT(power_at(full, k * f, 44100), 50 * power_at(full, (k + 0.25) * f, 44100)) << "harmonic " << k;
    }
    EXPECT_GT(power_at(full, 2 * f, 44100), 0.05 * power_at(full, f, 44100));  // not a pure tone
    // Dividing by the first harmonic cancels overall loudness, so only the balance towards the 5th
    // and 6th harmonics counts.
    auto brightness = [&](const std::vector<float>& s) {
      return (power_at(s, 5 * f, 44100) + power_at(s, 6 * f, 44100)) / power_at(s, f, 44100);
    };
    EXPECT_GT(brightness(full), 2 * brightness(coasting));
    EXPECT_EQ(engine_second(f, 0.5f, design), engine_second(f, 0.5f, design));  // the same every time
  }
}

TEST(Synth, TheSixEnginesSoundApart) {
  // Each voice's spectrum over its first harmonics and the half orders between them, at the
  // same firing frequency: no two alike.
  const float f = 120;
  std::vector<std::vector<double>> spectra;
  for (int design = 0; design < audio::kEngineDesigns; ++design) {
    std::vector<float> s = engine_second(f, 1, design);
    std::vector<double> spectrum;
    double total = 0;
    // Steps of half the firing frequency: j = 1 is 60 Hz, j = 2 the firing frequency itself, j =
    // 16 the 8th harmonic at 960 Hz. Each lands at index j - 1.
    for (int j = 1; j <= 16; ++j) total += spectrum.emplace_back(power_at(s, j * f / 2, 44100));
    // Scaled to add up to 1, so a louder engine does not count as a different one.
    for (double& p : spectrum) p /= total;
    spectra.push_back(spectrum);
  }
  for (std::size_t a = 0; a < spectra.size(); ++a)
    for (std::size_t b = a + 1; b < spectra.size(); ++b) {
      double apart = 0;
      for (std::size_t j = 0; j < spectra[a].size(); ++j) apart += std::fabs(spectra[a][j] - spectra[b][j]);
      EXPECT_GT(apart, 0.1) << a << " and " << b;
    }
  // The big engine burbles at half its firing frequency; the twelve does not.
  auto share = [&](int design, int j) {
    // Here j is the index into the spectrum, so 0 is half the firing frequency and 1 the firing
    // frequency.
    return spectra[static_cast<std::size_t>(design)][static_cast<std::size_t>(j)];
  };
  EXPECT_GT(share(2, 0), 10 * share(5, 0));
  // The rally car's upper harmonics are strong beside the coupe's.
  auto upper = [&](int design) {
    // Indices 9, 11, 13 and 15 are the 5th to 8th harmonics, 600 to 960 Hz; the half orders
    // between them are left out.
    return share(design, 9) + share(design, 11) + share(design, 13) + share(design, 15);
  };
  EXPECT_GT(upper(3), 3 * upper(1));
}

}  // namespace
