#include "platform/audio/impact_voice.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr int kRetune = 32;
// A blow at this speed change, m/s, or harder, is as loud as a knock gets.
constexpr float kHardest = 8;
}  // namespace

ImpactVoice::ImpactVoice(int sample_rate) : rate_(static_cast<float>(sample_rate)) {
  // The body's thump rings for about a tenth of a second, the crack on top for a thirtieth.
  thump_decay_ = std::exp(-1.0f / (0.11f * rate_));
  crack_decay_ = std::exp(-1.0f / (0.03f * rate_));
  body_.tune(170, 0.7f, rate_);
  // Two panels pressed together: a longer, lower thud through a band that lets no crack out.
  thud_decay_ = std::exp(-1.0f / (0.16f * rate_));
  dull_.tune(90, 0.8f, rate_);
  snap_.tune(1500, 1.0f, rate_);
}

void ImpactVoice::strike(float strength) {
  if (!std::isfinite(strength) || strength <= 0) return;
  const float amp = std::min(strength / kHardest, 1.0f);
  if (amp < 0.03f || amp < thump_ * 1.25f) return;
  thump_ = amp;
  crack_ = amp * amp;  // a hard hit cracks; a nudge only thuds
  thump_hz_ = 90 + 50 * amp;
  thump_note_.tune(thump_hz_, rate_);
}

void ImpactVoice::bump(float strength) {
  if (!std::isfinite(strength) || strength <= 0) return;
  const float amp = std::min(strength / kHardest, 1.0f);
  if (amp < 0.03f || amp < thud_ * 1.25f) return;
  thud_ = amp;
  thud_hz_ = 55 + 20 * amp;
  thud_note_.tune(thud_hz_, rate_);
}

float ImpactVoice::next(float scrape) {
  scrape = std::isfinite(scrape) ? std::clamp(scrape, 0.0f, 40.0f) : 0.0f;
  scrape_ = glide(scrape_, std::sqrt(std::clamp(scrape / 12, 0.0f, 1.0f)), 40.0f / rate_);
  const float white = noise_.next();
  if (--retune_ <= 0) {
    retune_ = kRetune;
    grind_.tune(1500 + 900 * scrape_ * scrape_, 2.5f, rate_);
    thump_note_.tune(thump_hz_, rate_);
    thud_note_.tune(thud_hz_, rate_);
  }
  float out = 0;
  if (thud_ > 1e-4f) {
    thud_hz_ = glide(thud_hz_, 32, 8.0f / rate_);
    out += thud_ * (0.75f * thud_note_.next() + 1.2f * dull_.next(white));
    thud_ *= thud_decay_;
  }
  if (thump_ > 1e-4f || crack_ > 1e-4f) {
    // The thump's note falls as the panel settles.
    thump_hz_ = glide(thump_hz_, 40, 12.0f / rate_);
    const float sine = thump_note_.next();
    body_.next(white);
    out += thump_ * (0.6f * sine + 0.6f * body_.low) + crack_ * 0.45f * snap_.next(white);
    thump_ *= thump_decay_;
    crack_ *= crack_decay_;
  }
  if (scrape_ > 1e-4f) {
    // Metal dragged along a wall sticks and slips: its grating comes in random bursts.
    grate_ = glide(grate_, std::fabs(white), 0.004f);
    const float g =
        grind_.next(white) / std::sqrt(std::max(2 * (1500 + 900 * scrape_) * 2.5f / rate_, 1e-4f));
    out += std::sqrt(scrape_) * 0.16f * g * (0.4f + 1.2f * grate_);
  }
  return out;
}

}  // namespace audio
