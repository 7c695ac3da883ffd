#pragma once
// A race as recorded: which level it was, everything the race read from the saved state, what
// the player did in each frame, and how it ended. Races are deterministic, so playing the same
// frames into the same level on the same build drives every car exactly as before.
//
// The file is binary and small: the frames are stored as runs of identical frames, and a run
// names only what changed from the run before it. A file that is not one, was cut short, or
// is damaged is refused with a reason; nothing in it is trusted before it is checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/store.h"

namespace replay {

// What the player held or did in one frame.
enum Input : std::uint16_t {
  kGas = 1 << 0,  // the controls the player's car reads, as held when the frame began
  kBrake = 1 << 1,
  kLeft = 1 << 2,
  kRight = 1 << 3,
  kBoost = 1 << 4,
  kNitro = 1 << 5,    // the nitro button was clicked
  kPause = 1 << 6,    // the pause button was clicked
  kResume = 1 << 7,   // the resume button was clicked
  kCamera1 = 1 << 8,  // the camera keys went down
  kCamera2 = 1 << 9,
  kAutopilot = 1 << 10,  // a computer driver drove the player's car
};
inline constexpr std::uint16_t kAllInputs = (1 << 11) - 1;

struct Step {
  std::uint16_t input = 0;
  float tilt = 0;    // the device's tilt where it steered (tilt steering, no key held), else 0
  double dt = 0;     // the frame's real time, seconds
  double scale = 1;  // the time scale the frame ran at
};
// The same to the bit (so a -0 tilt is not a 0 one).
bool same(const Step& a, const Step& b);

// Frames in a row that are the same, bit for bit.
struct Run {
  Step step;
  std::uint32_t frames = 0;
};

// A stored value as the race first read it; no value: the key was absent.
struct StoredValue {
  std::string key;
  std::optional<prefs::Value> value;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

enum class Outcome : std::uint8_t { unfinished, complete, fail };

struct Standing {
  std::string name;
  int place = 0;
  friend bool operator==(const Standing&, const Standing&) = default;
};

// Where the player's car was at a moment of the race (race seconds), for showing the run again
// as a car that drives it.
struct Pose {
  float time = 0;
  float position[3] = {0, 0, 0};
  float rotation[4] = {1, 0, 0, 0};  // w, x, y, z
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct Recording {
  std::string version;  // the build that recorded it
  std::string scene;
  int level = 0;    // level index within the scene
  int chapter = 0;  // the classic chapter choice the race ran with
  std::uint64_t course_hash = 0;
  bool lap_level = false;
  bool tilt_steering = true;
  double physics_carry = 0;  // simulation time left over from before the race
  std::vector<StoredValue> stored;
  std::vector<Run> runs;  // the frames, from the race's first to its last

  std::uint64_t frames() const;
  // Adds a frame, to the last run when it is the same as that run's.
  void append(const Step& s);

  Outcome outcome = Outcome::unfinished;
  double race_time = 0;             // game seconds from the first frame to the end
  std::uint64_t fingerprint = 0;    // every car's place and motion at the end
  std::vector<Standing> standings;  // at the end, first place first
  std::vector<double> laps;         // race seconds at which the player crossed the lap line
  std::vector<Pose> path;           // kept with best runs only
};

// The file's bytes.
std::string encode(const Recording& r);
// The recording, or nothing with `error` saying what is wrong with the bytes.
std::optional<Recording> decode(std::string_view bytes, std::string* error);
// Only the version that made the file, read before anything else is checked, so a file from
// another build is refused by its version rather than by what that build may have changed.
std::optional<std::string> peek_version(std::string_view bytes);

// Limits on what a file may hold.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::uint64_t kMaxFrames = 50'000'000;  // over 200 hours at 60 frames a second

}  // namespace replay
