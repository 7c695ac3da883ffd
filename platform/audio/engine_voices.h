#pragma once
// The six engine voices, one for each car design: each is the first harmonics of its firing
// frequency (revolutions / 60 x cylinders / 2) with weights of its own, half-order harmonics
// for the uneven beat of a big engine, and some combustion noise. A source's `design` picks
// its voice; the oscillator glides to whatever revolutions its source asks for.
#include <array>

namespace audio {

inline constexpr int kEngineDesigns = 6;
inline constexpr int kEngineHarmonics = 10;

struct EngineVoiceDesign {
  int cylinders = 6;
  // Weights of the firing frequency's harmonics, the fundamental first.
  std::array<float, kEngineHarmonics> harmonics{};
  // The half-order harmonics' share: cylinders that do not fire evenly burble.
  float burble = 0;
  // Combustion noise, coasting and at full throttle.
  float noise = 0.1f, load_noise = 0.2f;
  // How much the upper harmonics fade when coasting: 0 keeps them, higher muffles more.
  float muffle = 0.45f;
};

// The voice of design `design`; a design outside the six speaks with the first.
const EngineVoiceDesign& engine_voice(int design);

// The firing frequency, Hz, of `design`'s engine at `rpm`. Revolutions that are not finite or
// not above 0 fall back to the pitch's note over the idle note (kEngineIdleHz).
float engine_firing_frequency(float rpm, float pitch, int design = 0);

// Keeps an engine going at a firing frequency that glides to whatever it is asked for, in the
// voice of its design: duller coasting and brighter under load.
class EngineOscillator {
 public:
  explicit EngineOscillator(int sample_rate, int design = 0);
  // The next sample; `target` Hz is where the firing frequency is heading, `load` from 0
  // (coasting) to 1 (full throttle).
  float next(float target, float load = 0);
  float frequency() const { return frequency_; }

 private:
  float rate_;
  int design_;
  float frequency_ = 0;
  float load_ = -1;
  double phase_ = 0;  // through two firings
  float rumble_ = 0;
  unsigned noise_ = 12345;
};

}  // namespace audio
