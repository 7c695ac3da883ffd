#pragma once
// The engine's note as the car drives: each car design has its own idle, redline and gears, so
// the revolutions climb through each gear to the redline and drop at the change. The car sets
// its engine sound's parameters from them; the sound layer only plays them.
#include <array>

namespace audio {
class SoundSource;
}

namespace vehicle {

struct Gearbox {
  float idle_rpm = 850;
  float redline = 7000;
  int gears = 5;
  // The share of the car's top speed each gear reaches at the redline, the last 1.
  std::array<float, 7> reach{0.3f, 0.48f, 0.64f, 0.82f, 1, 1, 1};
  float idle_wobble = 25;  // revolutions a standing engine wanders by either way
};

// The gearbox of car design `design` (0 to 5, the catalogue's order); another design gets the
// first's.
const Gearbox& gearbox(int design);

// The revolutions in gear `gear` (from 0) at a speed, km/h either way, for a car whose top speed
// is `top_kmh`: never under idle, at most a little over the redline.
float engine_rpm(const Gearbox& box, int gear, float speed_kmh, float top_kmh);

// The gear a car is in and its idle's wander, from frame to frame.
class EngineNote {
 public:
  // Gives the engine sound its revolutions (for the gearbox of the sound's design), its pitch
  // over idle and its load (the throttle, 0 to 1) for a frame of `dt` seconds.
  void tune(audio::SoundSource& sound, float speed_kmh, float throttle, float top_kmh, float dt);
  int gear() const { return gear_; }

 private:
  int gear_ = 0;
  double idle_time_ = 0;
};

}  // namespace vehicle
