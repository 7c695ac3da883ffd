#pragma once
// Small building blocks of the synthesized voices: white noise and a state-variable filter.
// Both are plain values with no allocation, cheap enough to run a few per voice per sample.
#include <cmath>

namespace audio {

// White noise between -1 and 1 from a linear congruential generator: the same seed gives the
// same sound.
struct Noise {
  unsigned state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

// A band-pass (and low-pass) filter whose centre can move every sample without zipper noise:
// the state-variable form stays stable for centres below a sixth of the sample rate.
struct BandPass {
  float low = 0, band = 0;
  float f = 0.1f, damp = 1;
  // `hz` centre, `q` sharpness (about 0.7 broad to 10 ringing).
  void tune(float hz, float q, float rate) {
    const float limit = rate / 6;
    f = 2 * std::sin(3.14159265f * std::fmin(std::fmax(hz, 10.0f), limit) / rate);
    damp = 1 / std::fmax(q, 0.5f);
  }
  float next(float in) {
    low += f * band;
    const float high = in - low - damp * band;
    band += f * high;
    return band;
  }
};

// One-pole smoothing towards a target: `k` is the share of the gap closed each sample.
inline float glide(float now, float target, float k) {
  return now + (target - now) * k;
}

}  // namespace audio
