#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

bool says(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

double note(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// An attack-decay envelope: quick rise, exponential fall.
double envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double triangle(double phase) {
  double p = phase - std::floor(phase);
  return 4 * std::fabs(p - 0.5) - 1;
}

double square(double phase, double duty = 0.5) {
  return phase - std::floor(phase) < duty ? 1.0 : -1.0;
}

std::vector<float> engine_loop(int rate) {
  // A whole number of cycles of the idle note, so the loop has no seam.
  const double f = kEngineIdleHz;
  const int cycles = static_cast<int>(std::round(f));
  const int n = static_cast<int>(std::round(cycles / f * rate));
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    double ph = static_cast<double>(i) * cycles / n;
    s[i] = static_cast<float>(0.5 * std::sin(kTau * ph) + 0.25 * std::sin(2 * kTau * ph) +
                              0.1 * triangle(3 * ph));
  }
  return s;
}

std::vector<float> skid_loop(int rate) {
  const int n = rate;  // one second
  std::vector<float> s(n);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  float lp = 0;
  for (int i = 0; i < n; ++i) {
    lp += 0.25f * (u(rng) - lp);
    double t = static_cast<double>(i) / rate;
    // The squeal wobbles a whole number of times a second so the loop joins up.
    double squeal = std::sin(kTau * (1150 * t + 6 * std::sin(kTau * 4 * t)));
    s[i] = static_cast<float>(0.55 * lp + 0.3 * squeal);
  }
  // Fade the ends into each other.
  const int x = rate / 20;
  for (int i = 0; i < x; ++i) {
    float k = static_cast<float>(i) / x;
    s[i] = s[i] * k + s[n - x + i] * (1 - k);
  }
  s.resize(n - x);
  return s;
}

std::vector<float> click(int rate) {
  const int n = rate * 40 / 1000;
  std::vector<float> s(n);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    s[i] = static_cast<float>(envelope(t, 0.001, 0.008) * (0.6 * std::sin(kTau * 1800 * t) + 0.3 * u(rng)));
  }
  return s;
}

// Notes one after another, each ringing out under the next.
std::vector<float> phrase(int rate, const std::vector<int>& notes, double step, double ring, bool bright) {
  const int n = static_cast<int>((step * static_cast<double>(notes.size()) + ring) * rate);
  std::vector<float> s(n, 0);
  for (std::size_t k = 0; k < notes.size(); ++k) {
    double f = note(notes[k]);
    int start = static_cast<int>(step * static_cast<double>(k) * rate);
    for (int i = start; i < n; ++i) {
      double t = static_cast<double>(i - start) / rate;
      double wave = bright ? 0.6 * square(f * t, 0.25) + 0.4 * std::sin(kTau * f * t) : triangle(f * t);
      s[i] += static_cast<float>(0.35 * envelope(t, 0.005, ring / 3) * wave);
    }
  }
  return s;
}

std::vector<float> music_loop(int rate) {
  // Eight bars at 120 beats a minute over A minor, F, C, G: bass, an arpeggio and a hi-hat.
  const double beat = 0.5;
  const int bars = 8, beats = bars * 4;
  const int n = static_cast<int>(beats * beat * rate);
  std::vector<float> s(n, 0);
  const int roots[4] = {-24, -28, -33, -26};  // A2, F2, C2, G2 from A4
  const int chord[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    int b = static_cast<int>(t / beat);
    int bar = (b / 4) % 4;
    double in_beat = t - b * beat;
    double bass = triangle(note(roots[bar]) * t) * envelope(in_beat, 0.01, 0.35);
    double eighth = beat / 2;
    int e = static_cast<int>(t / eighth);
    double in_eighth = t - e * eighth;
    int tone = chord[bar][e % 3] + roots[bar] + 24;
    double arp = square(note(tone) * t, 0.3) * envelope(in_eighth, 0.003, 0.09);
    double hat = (e % 2 == 1 ? u(rng) * envelope(in_eighth, 0.001, 0.015) : 0.0);
    s[i] = static_cast<float>(0.45 * bass + 0.16 * arp + 0.12 * hat);
  }
  return s;
}

std::vector<float> tone(int rate) {
  const int n = rate * 180 / 1000;
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    s[i] = static_cast<float>(0.4 * envelope(t, 0.005, 0.05) * std::sin(kTau * 660 * t));
  }
  return s;
}

}  // namespace

Voice voice_for(std::string_view clip) {
  std::string name(clip);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (says(name, {"engine", "motor"})) return Voice::engine;
  if (says(name, {"skid", "drift", "tyre", "tire"})) return Voice::skid;
  if (says(name, {"click", "button", "tap"})) return Voice::click;
  if (says(name, {"success", "win", "complete", "reward", "coin"})) return Voice::success;
  if (says(name, {"fail", "lose", "lost", "crash"})) return Voice::fail;
  if (says(name, {"music", "menu", "theme", "bgm"})) return Voice::music;
  return Voice::tone;
}

const char* voice_name(Voice v) {
  static const char* const kNames[] = {"engine", "skid", "click", "success", "fail", "music", "tone"};
  return kNames[static_cast<int>(v)];
}

std::vector<float> synthesize(Voice v, int rate) {
  switch (v) {
    case Voice::engine:
      return engine_loop(rate);
    case Voice::skid:
      return skid_loop(rate);
    case Voice::click:
      return click(rate);
    case Voice::success:
      return phrase(rate, {3, 7, 10, 15}, 0.11, 0.6, true);  // C5 E5 G5 C6
    case Voice::fail:
      return phrase(rate, {-2, -6, -9, -14}, 0.2, 0.7, false);  // G4 Eb4 C4 G3
    case Voice::music:
      return music_loop(rate);
    case Voice::tone:
      break;
  }
  return tone(rate);
}

float engine_frequency(float pitch) {
  // Eight times the idle note is far beyond any engine's revs.
  return kEngineIdleHz * (std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 8.0f) : 1.0f);
}

float engine_firing_frequency(float rpm, float pitch) {
  if (!std::isfinite(rpm) || rpm <= 0) return engine_frequency(pitch);
  return std::min(rpm, 12000.0f) / 60.0f * 3.0f;
}

namespace {

// One cycle of the firing frequency's first harmonics, coasting (0) and under full load (1):
// made once and shared by every engine voice, so a voice costs a table look-up a sample.
constexpr int kTable = 2048;
constexpr int kHarmonics = 10;
using Table = std::array<float, kTable + 1>;  // the first sample repeated at the end

const std::array<Table, 2>& engine_tables() {
  static const std::array<Table, 2> tables = [] {
    // The firing pulse's harmonics fall off slowly, each at its own phase so the sum is a
    // rasping pulse rather than a smooth organ note.
    constexpr double kWeight[kHarmonics] = {1.0, 0.72, 0.58, 0.44, 0.36, 0.28, 0.22, 0.17, 0.13, 0.1};
    constexpr double kPhase[kHarmonics] = {0, 0.9, 2.1, 0.4, 1.7, 2.9, 1.1, 0.3, 2.4, 1.4};
    std::array<Table, 2> t{};
    for (int l = 0; l < 2; ++l) {
      float peak = 0;
      for (int i = 0; i <= kTable; ++i) {
        double ph = static_cast<double>(i) / kTable, v = 0;
        for (int k = 0; k < kHarmonics; ++k) {
          // Coasting, the upper harmonics fade: the same engine, muffled.
          double w = kWeight[k] * (l == 1 ? 1.0 : std::exp(-0.45 * k));
          v += w * std::sin(kTau * (k + 1) * ph + kPhase[k]);
        }
        t[l][i] = static_cast<float>(v);
        peak = std::max(peak, std::fabs(t[l][i]));
      }
      for (float& x : t[l]) x *= 0.8f / peak;
    }
    return t;
  }();
  return tables;
}

}  // namespace

float EngineOscillator::next(float target, float load) {
  if (!std::isfinite(target) || target < 0) target = 0;
  load = std::isfinite(load) ? std::clamp(load, 0.0f, 1.0f) : 0.0f;
  if (frequency_ <= 0) frequency_ = target;
  if (load_ < 0) load_ = load;
  // About a twentieth of a second to reach a new pitch: a gear change is a quick drop, not a click.
  frequency_ += (target - frequency_) * (20.0f / rate_);
  load_ += (load - load_) * (10.0f / rate_);
  // At idle the revolutions wander a little, three times a second.
  wobble_ += 3.0 / rate_;
  if (wobble_ >= 1) wobble_ -= 1;
  const double idle = std::max(0.0, 1.0 - frequency_ / 90.0);
  const double f = frequency_ * (1 + 0.015 * idle * std::sin(kTau * wobble_));
  phase_ += f / rate_;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  const auto& t = engine_tables();
  const double at = phase_ * kTable;
  const int i = static_cast<int>(at);
  const float frac = static_cast<float>(at - i);
  auto read = [&](const Table& tb) { return tb[i] + (tb[i + 1] - tb[i]) * frac; };
  const float tone = read(t[0]) + (read(t[1]) - read(t[0])) * load_;
  // Combustion noise, low-passed and pulsing with the firings, louder under load.
  noise_ = noise_ * 1664525u + 1013904223u;
  const float white = static_cast<float>(noise_ >> 8) / 16777216.0f - 0.5f;
  rumble_ += (white - rumble_) * 0.3f;
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(kTau * phase_));
  return 0.85f * tone + (0.12f + 0.18f * load_) * rumble_ * pulse;
}

}  // namespace audio
