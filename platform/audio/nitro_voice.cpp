#include "platform/audio/nitro_voice.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr float kWhoosh = 0.35f;  // seconds the whoosh climbs for
constexpr int kRetune = 32;
}  // namespace

NitroVoice::NitroVoice(int sample_rate) : rate_(static_cast<float>(sample_rate)) {
  attack_ = 1 - std::exp(-1 / (0.08f * rate_));
  release_ = 1 - std::exp(-1 / (0.06f * rate_));  // under a hundredth left after a quarter second
  roar_.tune(420, 0.9f, rate_);
  sweep_.tune(300, 3, rate_);
}

float NitroVoice::next(float burn) {
  const bool lit = std::isfinite(burn) && burn > 0.5f;
  if (lit && !lit_) whoosh_ = 0;
  lit_ = lit;
  level_ += ((lit ? 1.0f : 0.0f) - level_) * (lit ? attack_ : release_);
  const float white = noise_.next();
  float out = 0;
  if (whoosh_ < kWhoosh + 0.6f) {
    // Noise through a band that climbs from 300 Hz to 3 kHz as the gas lights, then falls away.
    const float u = std::min(whoosh_ / kWhoosh, 1.0f);
    if (--retune_ <= 0) {
      retune_ = kRetune;
      sweep_.tune(300 * std::pow(10.0f, u), 3, rate_);
    }
    const float rise = whoosh_ < kWhoosh ? std::sin(1.5707963f * u) : std::exp(-(whoosh_ - kWhoosh) / 0.08f);
    out += 0.4f * sweep_.next(white) * rise;
    whoosh_ += 1 / rate_;
  }
  if (level_ > 1e-4f) {
    // The burn: a low roar that flutters.
    flutter_ = glide(flutter_, std::fabs(noise_.next()), 0.002f);
    out += 0.45f * roar_.next(white) * level_ * (0.6f + flutter_);
  }
  return out;
}

}  // namespace audio
