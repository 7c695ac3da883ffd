#include "platform/audio/event_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/noise.h"

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

double note(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

std::vector<float> silence(int rate, double seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::max(seconds, 0.0) * rate), 0.0f);
}

// Scales a cue so that its peak is `peak`, and fades its last milliseconds so it ends at rest.
std::vector<float> finish(std::vector<float> s, int rate, float peak = kCuePeak) {
  float top = 0;
  for (float x : s) top = std::max(top, std::fabs(x));
  const std::size_t tail = std::min(s.size(), static_cast<std::size_t>(rate / 100));
  for (std::size_t i = 0; i < tail; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
  if (top > 0)
    for (float& x : s) x *= peak / top;
  return s;
}

// A plucked or struck note: a few partials (multiples of `f`, whole for a tone, stretched for a
// bell), each dying at its own rate, from a 5 ms attack.
void add_note(std::vector<float>& s, int rate, double at, double f, double gain, double decay,
              std::initializer_list<double> partials, double length = 10) {
  const std::size_t start = static_cast<std::size_t>(at * rate);
  const std::size_t end = std::min(s.size(), start + static_cast<std::size_t>(length * rate));
  for (std::size_t i = start; i < end; ++i) {
    const double t = static_cast<double>(i - start) / rate;
    const double attack = std::min(1.0, t / 0.005);
    double v = 0, k = 1;
    for (double p : partials) {
      v += std::sin(kTau * f * p * t) * std::exp(-t * p / decay) / k;
      k += 1;
    }
    s[i] += static_cast<float>(gain * attack * v);
  }
}

// A pip: a pure tone with a soft edge at both ends, so it does not click.
std::vector<float> pip(int rate, double f, double seconds) {
  std::vector<float> s = silence(rate, seconds);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double edge = std::min({1.0, t / 0.006, (seconds - t) / 0.03});
    s[i] = static_cast<float>(edge * (std::sin(kTau * f * t) + 0.15 * std::sin(2 * kTau * f * t)));
  }
  return s;
}

}  // namespace

std::vector<float> nitro_cue(int rate) {
  const double whoosh = 0.35, length = 1.8;
  std::vector<float> s = silence(rate, length);
  Noise noise;
  BandPass sweep, roar;
  roar.tune(420, 0.9f, static_cast<float>(rate));
  float flutter = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float white = noise.next();
    // The whoosh: noise through a band that climbs from 300 Hz to 3 kHz as the gas lights.
    const double u = std::min(t / whoosh, 1.0);
    sweep.tune(static_cast<float>(300 * std::pow(10.0, u)), 3, static_cast<float>(rate));
    const double rise = t < whoosh ? std::sin(0.5 * kTau / 2 * u) : std::exp(-(t - whoosh) / 0.08);
    const float air = sweep.next(white) * static_cast<float>(rise);
    // The burn: a low roar that flutters and dies away.
    flutter = glide(flutter, std::fabs(noise.next()), 0.002f);
    const double burn = std::min(1.0, t / 0.2) * std::exp(-std::max(0.0, t - 0.3) / 0.5);
    const float fire = roar.next(white) * static_cast<float>(burn) * (0.6f + flutter);
    s[i] = 0.6f * air + 0.5f * fire;
  }
  return finish(std::move(s), rate, 0.45f);
}

std::vector<float> lap_chime(int rate) {
  std::vector<float> s = silence(rate, 1.3);
  // E6 then B6: bell partials stretched as a struck bar's are.
  add_note(s, rate, 0.0, note(19), 0.6, 0.35, {1, 2.76, 5.4});
  add_note(s, rate, 0.16, note(26), 0.6, 0.4, {1, 2.76, 5.4});
  return finish(std::move(s), rate, 0.4f);
}

std::vector<float> countdown_beep(int rate) {
  return finish(pip(rate, note(12), 0.14), rate, 0.4f);  // A5
}

std::vector<float> start_tone(int rate) {
  return finish(pip(rate, note(24), 0.5), rate, 0.42f);  // A6, an octave over the beeps
}

std::vector<float> win_sting(int rate) {
  std::vector<float> s = silence(rate, 1.6);
  // C5 E5 G5, then C6 held over the chord.
  const int notes[] = {3, 7, 10};
  for (int k = 0; k < 3; ++k) add_note(s, rate, 0.1 * k, note(notes[k]), 0.5, 0.5, {1, 2, 3});
  for (int n : {3, 7, 10, 15}) add_note(s, rate, 0.32, note(n), 0.35, 0.9, {1, 2, 3});
  return finish(std::move(s), rate);
}

std::vector<float> fail_sting(int rate) {
  std::vector<float> s = silence(rate, 1.6);
  // G4 Eb4 C4, then a low B2 and G2 that sink away.
  const int notes[] = {-2, -6, -9};
  for (int k = 0; k < 3; ++k) add_note(s, rate, 0.18 * k, note(notes[k]), 0.5, 0.35, {1, 2, 3});
  add_note(s, rate, 0.54, note(-22), 0.5, 0.6, {1, 2, 3, 4});
  add_note(s, rate, 0.54, note(-26), 0.5, 0.6, {1, 2, 3, 4});
  return finish(std::move(s), rate);
}

}  // namespace audio
