#pragma once
// The race's short cues, each made once when the window starts: mono samples between -1 and 1,
// every one peaking at half scale or below, so that they sit over the engines without pushing
// the mix into its limiter.
#include <vector>

namespace audio {

inline constexpr float kCuePeak = 0.5f;

std::vector<float> nitro_cue(int rate);       // a rising whoosh into a roaring burn that dies away
std::vector<float> lap_chime(int rate);       // two bell strokes, a fifth apart
std::vector<float> countdown_beep(int rate);  // one short pip
std::vector<float> start_tone(int rate);      // a longer, higher pip: go
std::vector<float> win_sting(int rate);       // a rising major arpeggio onto a held chord
std::vector<float> fail_sting(int rate);      // a falling minor phrase that sinks

}  // namespace audio
