#include "platform/vehicle/engine_note.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"

namespace vehicle {

float engine_pitch(float speed_kmh) {
  constexpr float kGearSpan = 45;  // km/h per gear
  constexpr int kTopGear = 5;
  // Against the idle note: each gear starts 2/7 higher and climbs 5/3 across its span.
  constexpr float kGearStep = 12.0f / 42, kGearClimb = 70.0f / 42;
  float v = std::isfinite(speed_kmh) ? std::clamp(std::fabs(speed_kmh), 0.0f, 400.0f) : 0.0f;
  int gear = std::min(static_cast<int>(v / kGearSpan), kTopGear);
  float through = (v - static_cast<float>(gear) * kGearSpan) / kGearSpan;  // past 1 in top gear
  return 1 + kGearStep * static_cast<float>(gear) + kGearClimb * std::min(through, 2.0f);
}

void tune_engine_sound(audio::SoundSource& sound, float speed_kmh, float throttle) {
  sound.pitch = engine_pitch(speed_kmh);
  sound.rpm = kIdleRpm * sound.pitch;
  sound.load = std::isfinite(throttle) ? std::clamp(std::fabs(throttle), 0.0f, 1.0f) : 0.0f;
}

}  // namespace vehicle
