#include "platform/audio/tyre_voice.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;
// Filters are retuned every so many samples: often enough to follow a slide, rarely enough
// that the sines of tuning cost nothing.
constexpr int kRetune = 32;

// The gain that brings white noise through a band of `hz` and sharpness `q` back to about
// the level it went in at, so that a filter's tuning changes its colour and not its loudness.
float band_gain(float hz, float q, float rate) {
  return 1 / std::sqrt(std::max(2 * hz * q / rate, 1e-4f));
}

}  // namespace

float TyreVoice::next(float slip, float skid) {
  slip = std::isfinite(slip) ? std::clamp(slip, 0.0f, 40.0f) : 0.0f;
  skid = std::isfinite(skid) ? std::clamp(skid, 0.0f, 40.0f) : 0.0f;
  // About 30 ms to follow the tyres: a slide that starts is heard at once, without a click.
  const float k = 30.0f / rate_;
  slip_ = glide(slip_, slip, k);
  skid_ = glide(skid_, skid, k);
  // The squeal sets in past a metre a second of slide and is full ten metres a second on.
  const float squeal = std::sqrt(std::clamp((slip_ - 1) / 10, 0.0f, 1.0f));
  const float scrub = std::sqrt(std::clamp((skid_ - 1) / 12, 0.0f, 1.0f));
  if (--retune_ <= 0) {
    retune_ = kRetune;
    // The faster the rubber slides, the higher it sings.
    squeal_hz_ = std::min(640 + 48 * slip_, 1600.0f);
    hiss_.tune(squeal_hz_ * 2.2f, 4, rate_);
    scrub_.tune(360 + 22 * skid_, 1.2f, rate_);
    wander_.tune(7, 1, rate_);
    vibrato_ += 5.5 * kRetune / rate_;
    if (vibrato_ >= 1) vibrato_ -= 1;
    squeal_.tune(squeal_hz_ * static_cast<float>(1 + 0.02 * std::sin(kTau * vibrato_)), rate_);
    // Locked tyres judder as they scrub: the road's grain at about twenty beats a second.
    judder_ = 0.7f + 0.3f * static_cast<float>(std::sin(kTau * vibrato_ * 4));
  }
  const float white = noise_.next();
  // A slow random wander in the squeal's loudness, so that it sounds like rubber and not a whistle.
  flutter_ = std::clamp(wander_.next(white) * 6, -1.0f, 1.0f);
  if (squeal == 0 && scrub == 0) return 0;
  const float sine = squeal_.next();
  // With its octave over it (sin 2x = 2 sin x cos x), a little out of step.
  const float tone =
      sine + 0.3f * (2 * sine * squeal_.c * 0.96f + 0.28f * (squeal_.c * squeal_.c - sine * sine));
  const float hiss = hiss_.next(white) * band_gain(squeal_hz_ * 2.2f, 4, rate_);
  const float rub = scrub_.next(white) * band_gain(360 + 22 * skid_, 1.2f, rate_);
  return squeal * (0.75f + 0.25f * flutter_) * (0.22f * tone + 0.12f * hiss) + scrub * 0.17f * rub * judder_;
}

float SurfaceVoice::next(float speed, Surface surface) {
  speed = std::isfinite(speed) ? std::clamp(std::fabs(speed), 0.0f, 80.0f) : 0.0f;
  speed_ = glide(speed_, speed, 20.0f / rate_);
  const float wanted = surface == Surface::paved ? 0.0f : std::clamp(speed_ / 20, 0.0f, 1.0f);
  level_ = glide(level_, wanted, 20.0f / rate_);
  if (--retune_ <= 0 || surface != tuned_) {
    retune_ = kRetune;
    tuned_ = surface;
    rumble_.tune(surface == Surface::snow ? 140.0f : 240.0f, 0.8f, rate_);
    crackle_.tune(3200, 1.5f, rate_);
    crunch_.tune(900, 0.8f, rate_);
  }
  const float white = noise_.next();
  rumble_.next(white);
  const float low = rumble_.low * 3;
  if (level_ < 1e-4f) return 0;
  if (surface == Surface::snow) {
    // Snow packs down in grains: soft bursts of mid noise, more of them the faster it rolls.
    stone_ *= 1 - 40 / rate_;
    if ((white + 1) * 0.5f < (12 + 4 * speed_) / rate_) stone_ = 0.5f + 0.5f * std::fabs(noise_.next());
    const float grain = crunch_.next(white) * band_gain(900, 0.8f, rate_);
    return level_ * (0.16f * grain * (0.3f + stone_) + 0.1f * low);
  }
  // Gravel: stones struck one after another, each a short bright tick, over the rumble.
  stone_ *= 1 - 330 / rate_;
  if ((white + 1) * 0.5f < (30 + 25 * speed_) / rate_) stone_ = 0.4f + 0.6f * std::fabs(noise_.next());
  const float tick = crackle_.next(white * stone_) * band_gain(3200, 1.5f, rate_);
  return level_ * (0.2f * tick + 0.1f * low);
}

}  // namespace audio
