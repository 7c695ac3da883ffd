#include "platform/audio/sequencer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/noise.h"

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

double hz(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// One cycle of a waveform, looked up with interpolation: the renderer evaluates millions of
// samples, and summing harmonics with sin() for each was most of its time.
struct Wave {
  static constexpr int kSize = 4096;
  std::vector<float> v = std::vector<float>(kSize);
  double at(double phase) const {
    const double p = (phase - std::floor(phase)) * kSize;
    const int i = static_cast<int>(p);
    const double f = p - i;
    const float a = v[static_cast<std::size_t>(i % kSize)], b = v[static_cast<std::size_t>((i + 1) % kSize)];
    return a + f * (b - a);
  }
};

// A saw from its first harmonics (so high notes do not alias), or odd harmonics alone for a
// hollow square.
Wave harmonics(int count, bool odd_only, double scale) {
  Wave w;
  for (int i = 0; i < Wave::kSize; ++i) {
    const double ph = static_cast<double>(i) / Wave::kSize;
    double s = 0;
    for (int k = 1; k <= count; k += odd_only ? 2 : 1) s += std::sin(kTau * k * ph) / k;
    w.v[static_cast<std::size_t>(i)] = static_cast<float>(s * scale);
  }
  return w;
}

struct Waves {
  Wave saw4 = harmonics(4, false, 0.6), saw5 = harmonics(5, false, 0.6), saw7 = harmonics(7, false, 0.6);
  Wave hollow = harmonics(5, true, 0.8);
};

// How loud a note is `t` seconds into it, held for `held` seconds: a rise, a fall to a level it
// holds, and a release after it is let go. It starts at zero; the renderer fades the last few
// milliseconds of a note's tail, so no note clicks.
double envelope(double t, double held, double attack, double decay, double sustain, double release) {
  double v = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
  if (t > held) v *= std::exp(-(t - held) / release);
  return v;
}

struct Note {
  std::vector<int> semitones;  // from A4; drums ignore them
  double start = 0;            // seconds into the loop
  double held = 0;             // seconds
};

// The note's samples and how long it rings past being let go.
double tail(Instrument i) {
  switch (i) {
    case Instrument::pad:
      return 0.4;
    case Instrument::bell:
      return 1.2;
    case Instrument::kick:
    case Instrument::snare:
    case Instrument::hat:
      return 0.3;
    default:
      return 0.08;
  }
}

double voice(const Waves& w, Instrument i, const Note& n, double t, Noise& noise, float& filtered) {
  double out = 0;
  for (std::size_t v = 0; v < n.semitones.size(); ++v) {
    const double f = hz(n.semitones[v]);
    switch (i) {
      case Instrument::bass: {
        double e = envelope(t, n.held, 0.004, 0.18, 0.5, 0.03);
        out += w.saw5.at(f * t) * e;
        break;
      }
      case Instrument::pad: {
        double e = envelope(t, n.held, 0.35, 1.0, 0.8, 0.4);
        out += (w.saw4.at(f * t) + w.saw4.at(f * 1.004 * t + 0.3) + w.saw4.at(f * 0.996 * t + 0.6)) * e / 3;
        break;
      }
      case Instrument::lead: {
        double vib = 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.25);
        out += w.hollow.at(f * t * (1 + vib)) * envelope(t, n.held, 0.012, 0.3, 0.6, 0.06);
        break;
      }
      case Instrument::pluck:
        out += w.saw7.at(f * t) * envelope(t, n.held, 0.002, 0.12, 0.0, 0.04);
        break;
      case Instrument::bell:
        out += (std::sin(kTau * f * t) + 0.35 * std::sin(kTau * 3 * f * t) * std::exp(-t / 0.3)) *
               envelope(t, n.held, 0.003, 0.9, 0.0, 1.2);
        break;
      case Instrument::kick: {
        // The pitch falls from about 130 Hz to 45 Hz; its phase is the integral of that.
        double phase = 45 * t + (85 * 0.035) * (1 - std::exp(-t / 0.035));
        out += std::sin(kTau * phase) * envelope(t, 0.0, 0.002, 0.16, 0.0, 0.16);
        return out;
      }
      case Instrument::snare: {
        float x = noise.next();
        filtered += 0.5f * (x - filtered);
        out += (0.7 * filtered + 0.3 * std::sin(kTau * 185 * t)) * envelope(t, 0.0, 0.001, 0.09, 0.0, 0.09);
        return out;
      }
      case Instrument::hat: {
        float x = noise.next();
        filtered += 0.6f * (x - filtered);
        out += (x - filtered) * envelope(t, 0.0, 0.001, 0.025, 0.0, 0.025);
        return out;
      }
    }
  }
  return out;
}

int degree(const Song& s, int d) {
  const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  return s.scale[static_cast<std::size_t>(d - octave * 7)] + 12 * octave;
}

// The notes of a track over the whole loop.
std::vector<Note> notes_of(const Song& s, const Track& track, double step_seconds, int steps) {
  std::vector<Note> out;
  const int len = static_cast<int>(track.steps.size());
  if (len == 0) return out;
  for (int i = 0; i < steps; ++i) {
    const char c = track.steps[static_cast<std::size_t>(i % len)];
    if (c == '.' || c == '-') continue;
    const int bar = i / s.steps_per_bar;
    const int root = s.chords.empty() ? 0 : s.chords[static_cast<std::size_t>(bar) % s.chords.size()];
    const int base = s.key + 12 * track.octave;
    Note n;
    n.start = i * step_seconds;
    int held = 1;
    while (held < steps && track.steps[static_cast<std::size_t>((i + held) % len)] == '-') ++held;
    n.held = held * step_seconds;
    if (c == 'c')
      for (int k : {0, 2, 4}) n.semitones.push_back(base + degree(s, root + k));
    else if (c >= '0' && c <= '9')
      n.semitones.push_back(base + degree(s, root + (c - '0')));
    else
      n.semitones.push_back(base);
    out.push_back(n);
  }
  return out;
}

}  // namespace

std::vector<float> render(const Song& song, int rate) {
  const int bars = std::max<int>(1, static_cast<int>(song.chords.size()));
  const int steps = bars * song.steps_per_bar;
  const double step_seconds = 60.0 / song.bpm * 4 / song.steps_per_bar;
  const std::size_t n = static_cast<std::size_t>(std::lround(steps * step_seconds * rate));
  std::vector<double> mix(n, 0.0);
  const Waves waves;
  unsigned seed = 1;
  for (const Track& track : song.tracks) {
    for (const Note& note : notes_of(song, track, step_seconds, steps)) {
      Noise noise{seed++ * 2654435761u};
      float filtered = 0;
      const auto first = static_cast<std::size_t>(std::lround(note.start * rate));
      const auto length = static_cast<std::size_t>((note.held + tail(track.instrument)) * rate);
      const double fade = 0.005 * rate;
      for (std::size_t k = 0; k < length && k < n; ++k) {
        const double t = static_cast<double>(k) / rate;
        const double end = std::min(1.0, static_cast<double>(length - k) / fade);
        // Past the loop's end the note goes on at its start, as the next time round would hear it.
        mix[(first + k) % n] += track.gain * end * voice(waves, track.instrument, note, t, noise, filtered);
      }
    }
  }
  double peak = 0;
  for (double x : mix) peak = std::max(peak, std::fabs(x));
  std::vector<float> out(n);
  const double scale = peak > 0 ? song.peak / peak : 0;
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(mix[i] * scale);
  return out;
}

}  // namespace audio
