#pragma once
// Where a sound is heard from: the listener stands where the view is, and a positioned source
// is panned by its direction from the listener, quieter the farther it is, and pitched up as
// it closes in and down as it draws away.
#include "platform/engine/math.h"

namespace audio {

struct Listener {
  engine::Vec3 position{0};
  engine::Vec3 right{1, 0, 0};  // the listener's right ear is this way
  bool placed = false;          // unplaced, every source is heard as it is
};

// A positioned source at its reference distance sits 6 dB under one heard as it is (the car the
// player drives): the three computer cars close round the camera together stay under the
// player's own car, so a camera that leaves them far behind changes the mix by under 3 dB.
inline constexpr float kPositionalLevel = 0.5f;
inline constexpr float kSpeedOfSound = 343;  // m/s

// A source's gain in each ear, 0 to 1.
struct Placement {
  float left = 1, right = 1;
  float distance = 0;  // metres from the listener
  float power() const { return (left * left + right * right) / 2; }
};

// How a source at `at` is heard: full level within `reference` metres, falling with the
// inverse of the distance beyond; panned by how far to the listener's right or left it is,
// never all the way into one ear. A position that is not finite is not heard.
Placement place(const Listener& listener, engine::Vec3 at, float reference);

// The pitch ratio of a source closing on the listener at `closing` m/s (drawing away when
// negative), held within a fifth either way.
float doppler_ratio(float closing);

}  // namespace audio
