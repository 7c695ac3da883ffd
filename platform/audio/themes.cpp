#include "platform/audio/themes.h"

#include <cctype>
#include <string>

namespace audio {

namespace {

using I = Instrument;

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
// Five notes, the sixth and seventh degrees an octave over the first two.
constexpr std::array<int, 7> kPentatonic{0, 2, 4, 7, 9, 12, 14};
constexpr std::array<int, 7> kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};

// Each song its own key, tempo and band. Keys are semitones from A4; chord roots are degrees.
const Song kSongs[] = {
    // Menu: an unhurried C major, pad and bass under a soft lead, a light hat.
    {96,
     -9,
     kMajor,
     {0, 5, 3, 4, 0, 5, 3, 4},
     {{I::pad, "c---------------", 0, 0.5f},
      {I::bass, "0-----0-4-----4-", -2, 0.8f},
      {I::lead, "4---2---....1-2-0-------....----", 0, 0.35f},
      {I::hat, "..x...x...x...x.", 0, 0.25f}}},
    // London: driving E minor at 128, four on the floor.
    {128,
     -5,
     kMinor,
     {0, 5, 2, 6, 0, 5, 2, 6},
     {{I::kick, "x...x...x...x...", 0, 0.9f},
      {I::snare, "....x.......x...", 0, 0.45f},
      {I::hat, "x.x.x.x.x.x.x.x.", 0, 0.2f},
      {I::bass, "0.0.0.0.0.0.7.0.", -2, 0.7f},
      {I::lead, "4-2-0-2-4-4-4---2-2-2-4-7-7-----", 0, 0.3f},
      {I::pad, "c---------------", -1, 0.25f}}},
    // Shanghai: D major pentatonic at 116, plucked lines over a rolling bass.
    {116,
     -7,
     kPentatonic,
     {0, 0, 3, 4, 0, 0, 3, 1},
     {{I::kick, "x.....x...x.....", 0, 0.8f},
      {I::snare, "....x.......x..x", 0, 0.4f},
      {I::hat, ".xx..xx..xx..xx.", 0, 0.15f},
      {I::bass, "0..0..4.0..0..3.", -2, 0.7f},
      {I::pluck, "4.3.2.0.2.3.4...5.4.3.2.3.2.0...", 1, 0.35f},
      {I::bell, "0...............4...............", 1, 0.2f}}},
    // Cape Town: G mixolydian at 108, a syncopated bass and shaker.
    {108,
     -2,
     kMixolydian,
     {0, 6, 3, 0, 0, 6, 3, 4},
     {{I::kick, "x..x..x...x..x..", 0, 0.8f},
      {I::snare, "....x.......x...", 0, 0.35f},
      {I::hat, "xxxxxxxxxxxxxxxx", 0, 0.12f},
      {I::bass, "0..0..0.4..4..2.", -2, 0.75f},
      {I::lead, "....2-4-....4-2-0-------........", 0, 0.3f},
      {I::pad, "c-------c-------", -1, 0.3f}}},
    // Winter: a slow A dorian at 84, bells over a wide pad, a soft pulse.
    {84,
     -12,
     kDorian,
     {0, 3, 0, 6, 0, 3, 5, 4},
     {{I::pad, "c---------------", 0, 0.6f},
      {I::bell, "4.......2...0...6.......4.......", 1, 0.35f},
      {I::bass, "0-------0-------", -2, 0.5f},
      {I::kick, "x.......x.......", 0, 0.4f},
      {I::hat, "....x.......x...", 0, 0.12f}}},
    // Desert: E phrygian dominant at 100, a drone bass and a winding lead.
    {100,
     -17,
     kPhrygianDominant,
     {0, 0, 1, 0, 0, 0, 6, 0},
     {{I::kick, "x......x..x.....", 0, 0.8f},
      {I::snare, "....x.......x.x.", 0, 0.35f},
      {I::hat, "x..x..x.x..x..x.", 0, 0.15f},
      {I::bass, "0-------0---0-1-", -1, 0.7f},
      {I::lead, "0-1-2---1-0---..4-5-4-2-1-0-----", 1, 0.3f}}},
};

bool says(const std::string& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.find(w) != std::string::npos) return true;
  return false;
}

}  // namespace

Theme theme_for(std::string_view clip) {
  std::string name(clip);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (says(name, {"london"})) return Theme::london;
  if (says(name, {"shanghai", "shangai"})) return Theme::shanghai;
  if (says(name, {"cape", "town"})) return Theme::cape_town;
  if (says(name, {"winter", "snow", "sample"})) return Theme::winter;
  if (says(name, {"desert", "dune"})) return Theme::desert;
  return Theme::menu;
}

const char* theme_name(Theme t) {
  static const char* const kNames[] = {"menu", "london", "shanghai", "cape town", "winter", "desert"};
  return kNames[static_cast<int>(t)];
}

const Song& song_of(Theme t) {
  return kSongs[static_cast<int>(t)];
}

std::vector<float> render_theme(Theme t, int rate) {
  return render(song_of(t), rate);
}

}  // namespace audio
