/*
 * Turns a clip name into a voice and a voice into mono samples. voice_for() matches words in the
 * name, and synthesize() sends the voice to a generator here or to the stings, cues and themes
 * made elsewhere. The noise here comes from generators with fixed seeds, so it repeats from run to
 * run. Loops are closed either by fitting whole cycles or by crossfading the tail into the head.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

#include "platform/audio/event_sounds.h"
#include "platform/audio/impact_voice.h"
#include "platform/audio/themes.h"
#include "platform/audio/tyre_voice.h"

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

bool says(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

// An attack-decay envelope: quick rise, exponential fall.
double envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Phase is in cycles, not radians: 1 at phase 0, down to -1 at 0.5 and back.
double triangle(double phase) {
  double p = phase - std::floor(phase);
  return 4 * std::fabs(p - 0.5) - 1;
}

std::vector<float> engine_loop(int rate) {
  // A whole number of cycles of the idle note, so the loop has no seam.
  const double f = kEngineIdleHz;
  const int cycles = static_cast<int>(std::round(f));
  const int n = static_cast<int>(std::round(cycles / f * rate));
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    // Phase comes from the sample's share of the loop rather than from `f`, so it reaches exactly
    // 42 cycles at `n` even where rounding moved the length. The harmonics are whole multiples and
    // close there too.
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
    // A one-pole low-pass: each sample moves a quarter of the way to the new noise value, which
    // dulls the hiss.
    lp += 0.25f * (u(rng) - lp);
    double t = static_cast<double>(i) / rate;
    // The squeal wobbles a whole number of times a second so the loop joins up.
    double squeal = std::sin(kTau * (1150 * t + 6 * std::sin(kTau * 4 * t)));
    s[i] = static_cast<float>(0.55 * lp + 0.3 * squeal);
  }
  // Fade the ends into each other.
  const int x = rate / 20;
  // The first sample becomes s[n - x], the one that followed the last sample kept, so the wrap
  // carries on without a jump. At 48000 Hz the fade is 2400 samples and 45600 remain.
  for (int i = 0; i < x; ++i) {
    float k = static_cast<float>(i) / x;
    s[i] = s[i] * k + s[n - x + i] * (1 - k);
  }
  s.resize(n - x);
  return s;
}

// Gravel under wheels rolling at a steady 15 m/s, for a backend that plays it as a clip.
std::vector<float> ground_loop(int rate) {
  const int n = rate;
  SurfaceVoice v(rate);
  std::vector<float> s(n);
  for (int i = 0; i < rate / 4; ++i) v.next(15, Surface::gravel);  // past the fade-in
  for (int i = 0; i < n; ++i) s[i] = v.next(15, Surface::gravel);
  // The same crossfade as in skid_loop(): the tail is blended into the head, then cut off.
  const int x = rate / 20;
  for (int i = 0; i < x; ++i) {
    float k = static_cast<float>(i) / x;
    s[i] = s[i] * k + s[n - x + i] * (1 - k);
  }
  s.resize(n - x);
  return s;
}

// One firm knock, for a backend that plays it as a clip.
std::vector<float> knock(int rate) {
  ImpactVoice v(rate);
  // The blow must come before the samples are drawn; the 0 passed to next() below means no
  // scraping, leaving the knock alone over 0.4 seconds.
  v.strike(5);
  std::vector<float> s(rate * 4 / 10);
  for (float& x : s) x = v.next(0);
  return s;
}

std::vector<float> click(int rate) {
  const int n = rate * 40 / 1000;
  std::vector<float> s(n);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    // With an 8 ms decay the envelope is under 1% at the 40 ms end, so the cut is not heard as a
    // second click.
    s[i] = static_cast<float>(envelope(t, 0.001, 0.008) * (0.6 * std::sin(kTau * 1800 * t) + 0.3 * u(rng)));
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

// The first matching line wins, so the order settles names that say two things: "menu_click" is a
// click, not music, and "engine_start" is an engine. A word added higher up can take names from
// the lines below.
Voice voice_for(std::string_view clip) {
  std::string name(clip);
  // The unsigned cast is needed because tolower() is undefined for negative values, which a plain
  // char can hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (says(name, {"engine", "motor"})) return Voice::engine;
  if (says(name, {"skid", "drift", "tyre", "tire"})) return Voice::skid;
  if (says(name, {"impact", "knock", "bump", "scrape"})) return Voice::impact;
  if (says(name, {"gravel", "snow", "ground", "surface"})) return Voice::ground;
  if (says(name, {"nitro", "boost"})) return Voice::nitro;
  if (says(name, {"click", "button", "tap"})) return Voice::click;
  if (says(name, {"success", "win", "complete", "reward", "coin"})) return Voice::success;
  if (says(name, {"fail", "lose", "lost", "crash"})) return Voice::fail;
  if (says(name, {"music", "menu", "theme", "bgm"})) return Voice::music;
  if (says(name, {"chime", "lap"})) return Voice::chime;
  if (says(name, {"beep", "countdown"})) return Voice::beep;
  if (says(name, {"start"})) return Voice::start;
  return Voice::tone;
}

const char* voice_name(Voice v) {
  // Indexed by the enum's value, so the names must stay in the order Voice declares them.
  static const char* const kNames[] = {"engine", "skid",   "click", "success", "fail", "music", "tone",
                                       "ground", "impact", "nitro", "chime",   "beep", "start"};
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
      return win_sting(rate);
    case Voice::fail:
      return fail_sting(rate);
    case Voice::ground:
      return ground_loop(rate);
    case Voice::impact:
      return knock(rate);
    case Voice::nitro:
      return nitro_cue(rate);
    case Voice::chime:
      return lap_chime(rate);
    case Voice::beep:
      return countdown_beep(rate);
    case Voice::start:
      return start_tone(rate);
    case Voice::music:
      // A voice does not say which theme, so music made through here is the menu's; render_theme()
      // gives the others.
      return render_theme(Theme::menu, rate);
    case Voice::tone:
      break;
  }
  return tone(rate);
}

float engine_frequency(float pitch) {
  // Eight times the idle note is far beyond any engine's revs.
  return kEngineIdleHz * (std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 8.0f) : 1.0f);
}

}  // namespace audio
