#pragma once
// The last stage of the mix: every voice is summed in floating point with headroom, then a
// limiter holds the sum under its ceiling, so however many sounds play at once none clips.
#include <cstddef>

namespace audio {

class MasterBus {
 public:
  // -1 dBFS: the sum never comes closer to full scale than this.
  static constexpr float kCeiling = 0.891f;
  // -6 dB on every voice before the sum: two full voices together still fit.
  static constexpr float kHeadroom = 0.5f;

  explicit MasterBus(int sample_rate, int channels);
  // In place, on interleaved frames of `channels` samples.
  void process(float* samples, std::size_t count);
  float gain() const { return gain_; }  // the limiter's gain reduction now, 1 when idle

 private:
  int channels_;
  float release_;  // per frame, towards a gain of 1
  float gain_ = 1;
};

}  // namespace audio
