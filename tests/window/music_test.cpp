// The music: each theme rendered the same every time, joining its own start without a click,
// each environment its own, and the names that choose them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"
#include "platform/audio/themes.h"

namespace {

using audio::Theme;

constexpr int kRate = 44100;

TEST(Music, NamesChooseTheirTheme) {
  struct Case {
    const char* name;
    Theme theme;
  };
  for (const Case& c : {Case{"garage music", Theme::menu},
                        {"menu_music", Theme::menu},
                        {"", Theme::menu},
                        {"London", Theme::london},
                        {"Shanghai", Theme::shanghai},
                        {"CapeTown", Theme::cape_town},
                        {"cape town race", Theme::cape_town},
                        {"SampleScene", Theme::winter},
                        {"winter snow", Theme::winter},
                        {"DesertEnv", Theme::desert}})
    EXPECT_EQ(audio::theme_for(c.name), c.theme) << c.name;
}

TEST(Music, EachThemeRendersTheSameBytesTwiceAndJoinsItsStart) {
  for (Theme t : audio::kAllThemes) {
    const std::vector<float> a = audio::render_theme(t, kRate), b = audio::render_theme(t, kRate);
    ASSERT_EQ(a.size(), b.size()) << audio::theme_name(t);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << audio::theme_name(t);
    // Long enough to be a loop, not a jingle, and in range.
    EXPECT_GT(a.size(), static_cast<std::size_t>(kRate * 8)) << audio::theme_name(t);
    float peak = 0, largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_TRUE(std::isfinite(a[i]));
      peak = std::max(peak, std::fabs(a[i]));
      if (i > 0) largest = std::max(largest, std::fabs(a[i] - a[i - 1]));
    }
    EXPECT_LE(peak, 0.8f + 1e-6f) << audio::theme_name(t);
    EXPECT_GT(peak, 0.2f) << audio::theme_name(t);
    // The jump from the last sample round to the first is no larger than a step inside.
    EXPECT_LE(std::fabs(a.front() - a.back()), largest) << audio::theme_name(t);
  }
}

// A loop's energy in each of its beats: where the notes and hits fall.
std::vector<double> beat_energy(const std::vector<float>& s, float bpm) {
  const auto beat = static_cast<std::size_t>(60.0 / bpm * kRate);
  std::vector<double> e;
  for (std::size_t at = 0; at + beat <= s.size(); at += beat) {
    double sum = 0;
    for (std::size_t i = at; i < at + beat; ++i) sum += static_cast<double>(s[i]) * s[i];
    e.push_back(sum / static_cast<double>(beat));
  }
  return e;
}

TEST(Music, EachEnvironmentHasAThemeOfItsOwn) {
  std::vector<std::vector<float>> loops;
  for (Theme t : audio::kAllThemes) loops.push_back(audio::render_theme(t, kRate));
  for (Theme a : audio::kAllThemes)
    for (Theme b : audio::kAllThemes) {
      if (a == b) continue;
      const audio::Song &x = audio::song_of(a), &y = audio::song_of(b);
      // Another key or tempo, and another sound: the two loops differ from their first second.
      EXPECT_TRUE(x.bpm != y.bpm || x.key != y.key || x.scale != y.scale)
          << audio::theme_name(a) << " and " << audio::theme_name(b);
      const std::vector<float>&p = loops[static_cast<std::size_t>(a)],
            &q = loops[static_cast<std::size_t>(b)];
      double diff = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(kRate); ++i) diff += std::fabs(p[i] - q[i]);
      EXPECT_GT(diff, 100) << audio::theme_name(a) << " and " << audio::theme_name(b);
    }
  // The race themes drive on every beat; the menu's is gentler.
  for (Theme t : {Theme::london, Theme::shanghai, Theme::cape_town, Theme::desert}) {
    const std::vector<double> e = beat_energy(loops[static_cast<std::size_t>(t)], audio::song_of(t).bpm);
    for (double x : e) EXPECT_GT(x, 1e-4) << audio::theme_name(t);
  }
}

TEST(Music, AHeldNoteRingsOnAcrossTheLoopPoint) {
  // One bar, a long pad chord held to the end: what rings past the end is heard at the start.
  audio::Song song;
  song.chords = {0};
  song.tracks = {{audio::Instrument::pad, "........c-------"}};
  const std::vector<float> s = audio::render(song, kRate);
  float largest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
  EXPECT_GT(std::fabs(s[kRate / 100]), 1e-3f);  // the release, 10 ms into the loop
  EXPECT_LE(std::fabs(s.front() - s.back()), largest);
}

TEST(Music, TheMusicVoiceIsTheMenuTheme) {
  EXPECT_EQ(audio::synthesize(audio::Voice::music, kRate), audio::render_theme(Theme::menu, kRate));
}

}  // namespace
