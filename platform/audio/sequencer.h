#pragma once
// A small step sequencer: a song is a few tracks of steps over a loop of bars, each track played
// by one synthesized instrument. The loop is rendered whole, and a note still sounding at its end
// carries on at its start, so the loop joins itself as the song would go on.
#include <array>
#include <string_view>
#include <vector>

namespace audio {

enum class Instrument {
  bass,   // a filtered saw, plucked
  pad,    // three detuned saws on the bar's chord, slow to rise and fall
  lead,   // a hollow square with a little vibrato
  pluck,  // a bright saw that dies fast
  bell,   // two sines a twelfth apart with a long ring
  kick,   // a sine falling in pitch
  snare,  // noise over a low tone
  hat,    // thin, short noise
};

// One track: a step a character, the pattern repeated over the loop. '0'-'9' plays the scale
// degree that many steps above the bar's chord root, 'c' the bar's triad, 'x' a drum hit, '-'
// holds the note before, '.' rests.
struct Track {
  Instrument instrument;
  std::string_view steps;
  int octave = 0;  // octaves above the song's key
  float gain = 1;
};

struct Song {
  float bpm = 120;
  int key = -9;                                    // the tonic, semitones from A4
  std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};  // semitones of each degree above the tonic
  std::vector<int> chords;                         // the chord root of each bar, as a degree
  std::vector<Track> tracks;
  int steps_per_bar = 16;
  float peak = 0.8f;  // the loop is scaled to peak here
};

// The whole loop, mono, between -peak and peak. The same song gives the same samples.
std::vector<float> render(const Song& song, int rate);

}  // namespace audio
