#pragma once
// The game's sounds, made from oscillators and noise when the window starts: there are no
// sound files. A clip name picks its sound by what it says (an "engine", a "skid", a "click");
// a name that says nothing known gets a short neutral tone.
#include <string_view>
#include <vector>

namespace audio {

enum class Voice { engine, skid, click, success, fail, music, tone };

Voice voice_for(std::string_view clip);
const char* voice_name(Voice v);

// Mono samples between -1 and 1. The engine, skid and music loops end where they begin.
std::vector<float> synthesize(Voice v, int sample_rate);

// The engine loop's note, Hz: a source's pitch of 1 plays it at this.
inline constexpr float kEngineIdleHz = 42;
// The engine voice's note for a source's pitch; a pitch that is not finite plays the idle note.
float engine_frequency(float pitch);

// The firing frequency of a six-cylinder engine, Hz: three firings a turn. Revolutions that
// are not finite or not above 0 fall back to the pitch's note.
float engine_firing_frequency(float rpm, float pitch);

// Keeps an engine going at a firing frequency that glides to whatever it is asked for: the
// first harmonics of that frequency with a little combustion noise, duller coasting and
// brighter under load.
class EngineOscillator {
 public:
  explicit EngineOscillator(int sample_rate) : rate_(static_cast<float>(sample_rate)) {}
  // The next sample; `target` Hz is where the firing frequency is heading, `load` from 0
  // (coasting) to 1 (full throttle).
  float next(float target, float load = 0);
  float frequency() const { return frequency_; }

 private:
  float rate_;
  float frequency_ = 0;
  float load_ = -1;
  double phase_ = 0;
  double wobble_ = 0;
  float rumble_ = 0;
  unsigned noise_ = 12345;
};

}  // namespace audio
