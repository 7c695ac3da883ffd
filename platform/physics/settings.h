#pragma once
// Simulation settings. The defaults suit a racing game: a fine fixed step for fast cars, and a
// world a few kilometres across.
#include "platform/engine/math.h"

namespace physics {

struct Settings {
  double rate = 120;     // fixed steps per game second
  int max_substeps = 8;  // per frame; a longer frame drops the rest of its time instead of catching up
  engine::Vec3 gravity{0, -9.81f, 0};
  float world_extent = 10000;  // a body beyond this on any axis (metres) is lost
  // Requests beyond these are clamped (with a log line): they come from bugs, not from play.
  float max_speed = 1000;         // m/s
  float max_angular_speed = 200;  // rad/s
  float max_force = 1e8f;         // N, and N*m for torques
  float max_impulse = 1e7f;       // N*s
};

}  // namespace physics
