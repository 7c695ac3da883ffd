#include "platform/audio/engine_voices.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/synth.h"

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

// Street racer, coupe, muscle, rally, supercar, hypercar.
const EngineVoiceDesign kVoices[kEngineDesigns] = {
    // A small four: bright, a little rough.
    {4, {1.0f, 0.62f, 0.46f, 0.36f, 0.3f, 0.22f, 0.16f, 0.12f, 0.08f, 0.06f}, 0.06f, 0.12f, 0.22f, 0.45f},
    // A smooth straight six: mostly the low harmonics.
    {6, {1.0f, 0.5f, 0.3f, 0.18f, 0.12f, 0.08f, 0.05f, 0.04f, 0.03f, 0.02f}, 0.02f, 0.06f, 0.12f, 0.5f},
    // A big V8: low, heavy at the bottom, burbling at half the firing frequency.
    {8, {1.0f, 0.85f, 0.5f, 0.3f, 0.18f, 0.1f, 0.06f, 0.04f, 0.03f, 0.02f}, 0.6f, 0.16f, 0.3f, 0.6f},
    // A tuned four: the upper harmonics almost as strong as the fundamental, a rasp.
    {4, {0.8f, 0.7f, 0.75f, 0.65f, 0.6f, 0.55f, 0.5f, 0.42f, 0.36f, 0.3f}, 0.1f, 0.2f, 0.35f, 0.25f},
    // A V10: full and even up the range.
    {10, {1.0f, 0.55f, 0.5f, 0.4f, 0.34f, 0.26f, 0.2f, 0.15f, 0.1f, 0.07f}, 0.15f, 0.1f, 0.18f, 0.4f},
    // A V12: clean, with its odd harmonics singing over the rest, a whine at speed.
    {12, {0.7f, 0.35f, 0.5f, 0.3f, 0.45f, 0.25f, 0.35f, 0.2f, 0.25f, 0.15f}, 0.0f, 0.05f, 0.1f, 0.3f},
};

// One cycle of two firings of a voice, coasting (0) and under full load (1): made once per
// design and shared by every engine of it, so a voice costs a table look-up a sample.
constexpr int kTable = 2048;
using Table = std::vector<float>;  // kTable + 1 samples, the first repeated at the end

struct Tables {
  Table coasting, loaded;
};

Table make_table(const EngineVoiceDesign& v, bool loaded) {
  // Each component at its own phase, so the sum is a pulse rather than a smooth organ note.
  constexpr double kPhase[2 * kEngineHarmonics] = {0,   0.9, 2.1, 0.4, 1.7, 2.9, 1.1, 0.3, 2.4, 1.4,
                                                   0.7, 2.6, 1.9, 0.2, 3.0, 1.3, 0.5, 2.2, 1.6, 2.8};
  Table t(kTable + 1);
  float peak = 0;
  for (int i = 0; i <= kTable; ++i) {
    const double ph = static_cast<double>(i) / kTable;
    double s = 0;
    // Component j turns j times in two firings: even j are the firing frequency's harmonics,
    // odd j the half orders between them.
    for (int j = 1; j <= 2 * kEngineHarmonics; ++j) {
      const int k = (j + 1) / 2;  // the harmonic at or above it
      double w = v.harmonics[static_cast<std::size_t>(k - 1)];
      if (j % 2 == 1) w *= v.burble / k;
      if (!loaded) w *= std::exp(-v.muffle * (k - 1));
      s += w * std::sin(kTau * j * ph + kPhase[j - 1]);
    }
    t[static_cast<std::size_t>(i)] = static_cast<float>(s);
    peak = std::max(peak, std::fabs(t[static_cast<std::size_t>(i)]));
  }
  for (float& x : t) x *= 0.8f / peak;
  return t;
}

int clamp_design(int design) {
  return design >= 0 && design < kEngineDesigns ? design : 0;
}

const Tables& tables(int design) {
  static const std::vector<Tables> all = [] {
    std::vector<Tables> t;
    for (const EngineVoiceDesign& v : kVoices) t.push_back({make_table(v, false), make_table(v, true)});
    return t;
  }();
  return all[static_cast<std::size_t>(clamp_design(design))];
}

}  // namespace

const EngineVoiceDesign& engine_voice(int design) {
  return kVoices[clamp_design(design)];
}

float engine_firing_frequency(float rpm, float pitch, int design) {
  if (!std::isfinite(rpm) || rpm <= 0) return engine_frequency(pitch);
  return std::min(rpm, 12000.0f) / 60.0f * static_cast<float>(engine_voice(design).cylinders) / 2.0f;
}

EngineOscillator::EngineOscillator(int sample_rate, int design)
    : rate_(static_cast<float>(sample_rate)), design_(clamp_design(design)) {
  tables(design_);  // built here, on the thread that starts the voice, not on the audio thread
}

float EngineOscillator::next(float target, float load) {
  if (!std::isfinite(target) || target < 0) target = 0;
  load = std::isfinite(load) ? std::clamp(load, 0.0f, 1.0f) : 0.0f;
  if (frequency_ <= 0) frequency_ = target;
  if (load_ < 0) load_ = load;
  // About a thirtieth of a second to reach a new pitch: a gear change is a quick drop, not a click.
  frequency_ += (target - frequency_) * (30.0f / rate_);
  load_ += (load - load_) * (10.0f / rate_);
  phase_ += frequency_ / 2 / rate_;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  const Tables& t = tables(design_);
  const double at = phase_ * kTable;
  const auto i = static_cast<std::size_t>(at);
  const float frac = static_cast<float>(at - static_cast<double>(i));
  auto read = [&](const Table& tb) { return tb[i] + (tb[i + 1] - tb[i]) * frac; };
  const float coasting = read(t.coasting);
  const float tone = coasting + (read(t.loaded) - coasting) * load_;
  // Combustion noise, low-passed and pulsing with the firings, louder under load.
  noise_ = noise_ * 1664525u + 1013904223u;
  const float white = static_cast<float>(noise_ >> 8) / 16777216.0f - 0.5f;
  rumble_ += (white - rumble_) * 0.3f;
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(2 * kTau * phase_));
  const EngineVoiceDesign& v = kVoices[design_];
  return 0.85f * tone + (v.noise + (v.load_noise - v.noise) * load_) * rumble_ * pulse;
}

}  // namespace audio
