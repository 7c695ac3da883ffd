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

// A sine (and its cosine) by rotation, a multiply-add or two a sample instead of a sine call;
// the note may change at every retune.
struct Phasor {
  float c = 1, s = 0;    // cos and sin of the phase now
  float dc = 1, ds = 0;  // the rotation of one sample
  void tune(float hz, float rate) {
    const float w = 6.28318531f * hz / rate;
    dc = std::cos(w);
    ds = std::sin(w);
  }
  float next() {
    const float c2 = c * dc - s * ds;
    s = s * dc + c * ds;
    // Held on the unit circle, which rounding would otherwise leave.
    const float k = 1.5f - 0.5f * (c2 * c2 + s * s);
    c = c2 * k;
    s *= k;
    return s;
  }
};

// One-pole smoothing towards a target: `k` is the share of the gap closed each sample.
inline float glide(float now, float target, float k) {
  return now + (target - now) * k;
}

}  // namespace audio
