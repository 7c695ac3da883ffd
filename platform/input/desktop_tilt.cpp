#include "platform/input/desktop_tilt.h"

#include <algorithm>
#include <cmath>

namespace input {

namespace {

// Shares of the half width either side of the middle.
constexpr float kMouseDeadZone = 0.1f;
constexpr float kMouseFullLock = 0.9f;
constexpr float kRollDeadZone = 4;  // degrees
constexpr float kRollFullLock = 30;

// 0 within the dead zone, then linear to 1 at full lock, keeping the sign.
float ramp(float v, float dead, float full) {
  if (!std::isfinite(v)) return 0;
  float a = std::fabs(v);
  if (a <= dead) return 0;
  return std::copysign(std::min(1.0f, (a - dead) / (full - dead)), v);
}

}  // namespace

float mouse_tilt(float x, float width) {
  if (!(width > 0)) return 0;
  return ramp(x / width * 2 - 1, kMouseDeadZone, kMouseFullLock);
}

float roll_tilt(engine::Vec3 a) {
  if (!(std::fabs(a.x) + std::fabs(a.y) > 0)) return 0;
  // At rest the sensor reads the reaction to gravity, pointing up; rolled right by r it reads
  // (-g sin r, g cos r) in x and y.
  float degrees = std::atan2(-a.x, a.y) * 180 / 3.14159265f;
  return ramp(degrees, kRollDeadZone, kRollFullLock);
}

void DesktopTilt::set_sensor(bool present) {
  sensor_ = present;
  if (!present) sensor_tilt_ = 0;
}

void DesktopTilt::sensor_reading(engine::Vec3 acceleration) {
  sensor_tilt_ = roll_tilt(acceleration);
}

void DesktopTilt::mouse_moved(float x, float width) {
  mouse_live_ = true;
  mouse_tilt_ = mouse_tilt(x, width);
}

void DesktopTilt::mouse_clicked() {
  mouse_live_ = false;
  mouse_tilt_ = 0;
}

float DesktopTilt::value() const {
  if (sensor_) return sensor_tilt_;
  return mouse_live_ ? mouse_tilt_ : 0;
}

}  // namespace input
