#include "platform/audio/master_bus.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// Under the knee the sum passes untouched; from it to the ceiling the soft clip bends it.
constexpr float kThreshold = 0.7f;
// The loudest the limiter lets into the soft clip: beyond this the curve would flatten a wave
// into a square, so the gain comes down instead.
constexpr float kDrive = 1.0f;

// Bends what the limiter lets through smoothly into the ceiling: the identity up to the
// threshold, then a curve that approaches the ceiling and never reaches it.
float soft_clip(float x) {
  const float a = std::fabs(x);
  if (a <= kThreshold) return x;
  const float room = MasterBus::kCeiling - kThreshold;
  const float y = kThreshold + room * std::tanh((a - kThreshold) / room);
  return std::copysign(y, x);
}

}  // namespace

MasterBus::MasterBus(int sample_rate, int channels) : channels_(std::max(channels, 1)) {
  // A fifth of a second to let go after a loud moment: long enough not to pump on an engine's
  // cycle, short enough that the race comes back before the next impact.
  release_ = 1.0f - std::exp(-1.0f / (0.2f * static_cast<float>(std::max(sample_rate, 1))));
}

void MasterBus::process(float* samples, std::size_t count) {
  const std::size_t frames = count / static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<std::size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) {
      float& s = frame[c];
      s = std::isfinite(s) ? s * kHeadroom : 0.0f;
      peak = std::max(peak, std::fabs(s));
    }
    // The gain falls at once to what the frame needs and recovers slowly, so a peak is never
    // let through and the level does not flutter.
    const float needed = peak > kDrive ? kDrive / peak : 1.0f;
    gain_ = needed < gain_ ? needed : gain_ + (1.0f - gain_) * release_;
    for (int c = 0; c < channels_; ++c) frame[c] = soft_clip(frame[c] * gain_);
  }
}

}  // namespace audio
