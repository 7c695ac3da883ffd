#pragma once
// Tilt steering on a desktop, where there is no phone to tilt: a gamepad's motion sensor where
// one reports, otherwise the mouse's horizontal position across the window. The result goes to
// the vehicle package's tilt, which steers only while the steering mode is tilt and no left or
// right key (or the gamepad's stick) is held.
#include "platform/engine/math.h"

namespace input {

// How far the mouse steers at x in a window `width` pixels wide, -1 (full left) to 1: nothing
// in the middle tenth of the width, then growing to full lock a twentieth of the width from
// either edge.
float mouse_tilt(float x, float width);
// How far a gamepad held in front of the player is rolled, from its accelerometer in m/s² (the
// axes SDL gives: +x right, +y up, +z towards the player): nothing within 4 degrees of level,
// full lock at 30 degrees, right hand down steers right.
float roll_tilt(engine::Vec3 acceleration);

class DesktopTilt {
 public:
  // Whether a gamepad with a motion sensor is open; while one is, it steers and the mouse
  // does not.
  void set_sensor(bool present);
  bool sensor() const { return sensor_; }
  void sensor_reading(engine::Vec3 acceleration);
  // The mouse's position; the mouse steers only once it has moved.
  void mouse_moved(float x, float width);
  // A click stops the mouse steering until it moves again, so a race started from a menu
  // button does not begin with the wheels turned towards where the button was.
  void mouse_clicked();
  float value() const;

 private:
  bool sensor_ = false;
  float sensor_tilt_ = 0;
  bool mouse_live_ = false;
  float mouse_tilt_ = 0;
};

}  // namespace input
