// The voices of a car's tyres and body: silent until something slides, rolls off the road or
// strikes, then as loud (and the squeal as high) as it slides or strikes, and never near full
// scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "platform/audio/impact_voice.h"
#include "platform/audio/nitro_voice.h"
#include "platform/audio/tyre_voice.h"

namespace {

constexpr int kRate = 44100;

struct Stats {
  double rms = 0;
  float peak = 0;
  int crossings = 0;  // sign changes a second: how bright the sound is
};

// A second of a voice after it has settled for a fifth of one.
Stats listen(const std::function<float()>& next, double seconds = 1) {
  for (int i = 0; i < kRate / 5; ++i) next();
  Stats s;
  const int n = static_cast<int>(seconds * kRate);
  float prev = 0;
  for (int i = 0; i < n; ++i) {
    const float x = next();
    EXPECT_TRUE(std::isfinite(x));
    s.rms += static_cast<double>(x) * x;
    s.peak = std::max(s.peak, std::fabs(x));
    if ((x > 0) != (prev > 0)) ++s.crossings;
    prev = x;
  }
  s.rms = std::sqrt(s.rms / n);
  s.crossings = static_cast<int>(s.crossings / seconds);
  return s;
}

TEST(TyreVoice, TheSquealGrowsLouderAndHigherWithTheSlide) {
  Stats last;
  float last_hz = 0;
  for (float slip : {2.0f, 4.0f, 8.0f, 15.0f}) {
    audio::TyreVoice v(kRate);
    Stats s = listen([&] { return v.next(slip, 0); });
    EXPECT_GT(s.rms, last.rms * 1.1) << "slip " << slip;
    EXPECT_GT(v.squeal_hz(), last_hz) << "slip " << slip;
    EXPECT_LT(s.peak, 0.6f) << "slip " << slip;
    last = s;
    last_hz = v.squeal_hz();
  }
}

TEST(TyreVoice, GripIsSilentAndASkidScrubsLowerThanASqueal) {
  audio::TyreVoice grip(kRate);
  EXPECT_EQ(listen([&] { return grip.next(0, 0); }).peak, 0);
  audio::TyreVoice bad(kRate);
  EXPECT_EQ(listen([&] { return bad.next(NAN, -4); }).peak, 0);

  audio::TyreVoice lock(kRate), squeal(kRate);
  Stats skid = listen([&] { return lock.next(0, 10); });
  Stats side = listen([&] { return squeal.next(10, 0); });
  EXPECT_GT(skid.rms, 0.03);
  EXPECT_LT(skid.peak, 0.6f);
  audio::TyreVoice harder(kRate);
  EXPECT_GT(listen([&] { return harder.next(0, 20); }).rms, skid.rms);
  // The squeal is a note; the scrub is noise spread low and high.
  EXPECT_NE(skid.crossings, side.crossings);
}

TEST(SurfaceVoice, GravelAndSnowUnderRollingWheelsPavedRoadIsQuiet) {
  audio::SurfaceVoice road(kRate);
  EXPECT_EQ(listen([&] { return road.next(20, audio::Surface::paved); }).peak, 0);
  Stats at[2][2];
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 2; ++k) {
      audio::SurfaceVoice v(kRate);
      const auto surface = s == 0 ? audio::Surface::gravel : audio::Surface::snow;
      const float speed = k == 0 ? 5.0f : 20.0f;
      at[s][k] = listen([&] { return v.next(speed, surface); });
      EXPECT_LT(at[s][k].peak, 0.6f);
    }
  for (int s = 0; s < 2; ++s) EXPECT_GT(at[s][1].rms, 2 * at[s][0].rms) << "surface " << s;
  // Gravel ticks bright; snow crunches duller.
  EXPECT_GT(at[0][1].crossings, at[1][1].crossings * 1.2);
  audio::SurfaceVoice still(kRate);
  EXPECT_LT(listen([&] { return still.next(0, audio::Surface::gravel); }).peak, 1e-3f);
}

// The loudest sample in the first 30 ms after a strike, and the loudest after half a second.
std::pair<float, float> knock(audio::ImpactVoice& v, float strength) {
  v.strike(strength);
  float early = 0, late = 0;
  for (int i = 0; i < kRate; ++i) {
    const float x = std::fabs(v.next(0));
    if (i < kRate * 3 / 100)
      early = std::max(early, x);
    else if (i > kRate / 2)
      late = std::max(late, x);
  }
  return {early, late};
}

TEST(ImpactVoice, AKnockIsAsLoudAsTheBlowAndDiesAway) {
  float last = 0;
  for (float strength : {1.0f, 3.0f, 8.0f}) {
    audio::ImpactVoice v(kRate);
    auto [early, late] = knock(v, strength);
    EXPECT_GT(early, last * 1.5f) << strength;
    EXPECT_LT(late, early * 0.02f) << strength;
    last = early;
  }
  EXPECT_LT(last, 0.85f);
  // Past the hardest, no louder.
  audio::ImpactVoice hardest(kRate);
  EXPECT_LE(knock(hardest, 100).first, last * 1.05f);
  // Nothing, or less than a breath, makes no knock at all.
  for (float strength : {0.0f, -5.0f, 0.05f, static_cast<float>(NAN)}) {
    audio::ImpactVoice v(kRate);
    EXPECT_EQ(knock(v, strength).first, 0) << strength;
  }
}

TEST(ImpactVoice, ASofterBlowDoesNotCutTheRingingOneShort) {
  audio::ImpactVoice once(kRate), twice(kRate);
  once.strike(6);
  twice.strike(6);
  for (int i = 0; i < kRate / 100; ++i) {
    once.next(0);
    twice.next(0);
  }
  twice.strike(2);
  for (int i = 0; i < kRate / 10; ++i) EXPECT_EQ(once.next(0), twice.next(0));
}

// How bright a stretch of sound is: the power of its changes from sample to sample over its
// own power (about 0.01 for a 70 Hz tone, 2 for white noise).
double brightness(const std::vector<float>& x) {
  double power = 0, change = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    power += static_cast<double>(x[i]) * x[i];
    change += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
  }
  return power > 0 ? change / power : 0;
}

std::vector<float> take(const std::function<float()>& next, double seconds) {
  std::vector<float> x(static_cast<std::size_t>(seconds * kRate));
  for (float& v : x) v = next();
  return x;
}

float peak_of(const std::vector<float>& x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

// Another car's blow thumps duller than a wall's: lower, with no crack, as loud as it was hard.
TEST(ImpactVoice, ACarsBumpThumpsDullerThanAWallsKnock) {
  auto heard = [](float strength, bool car) {
    audio::ImpactVoice v(kRate);
    car ? v.bump(strength) : v.strike(strength);
    return take([&] { return v.next(0); }, 0.2);
  };
  for (float strength : {3.0f, 8.0f}) {
    SCOPED_TRACE(strength);
    const auto wall = heard(strength, false), car = heard(strength, true);
    EXPECT_GT(peak_of(car), 0.3f * peak_of(wall));
    EXPECT_LT(peak_of(car), 0.9f);
    EXPECT_LT(2 * brightness(car), brightness(wall));
  }
  EXPECT_LT(peak_of(heard(2, true)), peak_of(heard(6, true)));
  EXPECT_EQ(peak_of(heard(0.1f, true)), 0);
}

TEST(ImpactVoice, AScrapeGratesForAsLongAsItSlides) {
  audio::ImpactVoice v(kRate);
  Stats first = listen([&] { return v.next(8); }, 0.5);
  Stats later = listen([&] { return v.next(8); }, 0.5);
  EXPECT_GT(first.rms, 0.03);
  EXPECT_NEAR(later.rms, first.rms, first.rms * 0.3);
  EXPECT_LT(later.peak, 0.6f);
  // It dies away within a third of a second of the slide's end.
  for (int i = 0; i < kRate / 10; ++i) v.next(0);
  Stats stopped = listen([&] { return v.next(0); }, 0.5);
  EXPECT_LT(stopped.peak, 1e-3f);
}

}  // namespace

namespace {

// The nitro roars for as long as it burns, at one level, and is gone a quarter second after;
// lit again, it roars again.
TEST(NitroVoice, TheBurnIsHeldWhileTheBoostLastsAndReleasedShortlyAfter) {
  auto rms = [](const std::vector<float>& x) {
    return std::sqrt(std::inner_product(x.begin(), x.end(), x.begin(), 0.0) / static_cast<double>(x.size()));
  };
  for (double held : {1.5, 4.0}) {
    SCOPED_TRACE(held);
    audio::NitroVoice v(kRate);
    auto burning = [&] { return v.next(1); };
    // The whoosh as the gas lights is over within a second.
    const auto lighting = take(burning, 1.0), early = take(burning, 0.2);
    const auto late = take(burning, held - 1.4);
    EXPECT_GT(rms(early), 0.02);
    EXPECT_NEAR(rms(late), rms(early), rms(early) * 0.35);
    EXPECT_LT(std::max(peak_of(lighting), peak_of(late)), 0.8f);
    take([&] { return v.next(0); }, 0.25);
    EXPECT_LT(peak_of(take([&] { return v.next(0); }, 0.3)), 0.03f * peak_of(late));
    EXPECT_GT(rms(take(burning, 0.3)), 0.5 * rms(early));
  }
}

}  // namespace
