#pragma once
// The game's sounds, made from oscillators and noise when the window starts: there are no
// sound files. A clip name picks its sound by what it says (an "engine", a "skid", a "click");
// a name that says nothing known gets a short neutral tone.
#include <string_view>
#include <vector>

namespace audio {

enum class Voice {
  engine,
  skid,
  click,
  success,
  fail,
  music,
  tone,
  ground,
  impact,
  nitro,
  chime,
  beep,
  start
};
inline constexpr Voice kAllVoices[] = {
    Voice::engine, Voice::skid,   Voice::click, Voice::success, Voice::fail, Voice::music, Voice::tone,
    Voice::ground, Voice::impact, Voice::nitro, Voice::chime,   Voice::beep, Voice::start};

Voice voice_for(std::string_view clip);
const char* voice_name(Voice v);

// Mono samples between -1 and 1. The engine, skid, ground and music loops end where they begin.
std::vector<float> synthesize(Voice v, int sample_rate);

// The engine loop's note, Hz: a source's pitch of 1 plays it at this.
inline constexpr float kEngineIdleHz = 42;
// The engine voice's note for a source's pitch; a pitch that is not finite plays the idle note.
float engine_frequency(float pitch);

}  // namespace audio
