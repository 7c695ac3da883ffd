#include "platform/vehicle/engine_note.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"

namespace vehicle {

namespace {

// Street racer, coupe, muscle, rally, supercar, hypercar. Gears close up towards the top, so
// the drop at each change is smaller than the one before.
const Gearbox kGearboxes[6] = {
    {850, 7000, 5, {0.3f, 0.48f, 0.64f, 0.82f, 1, 1, 1}, 25},
    {800, 7200, 6, {0.26f, 0.41f, 0.56f, 0.7f, 0.85f, 1, 1}, 15},
    // A big engine that revs low, with four long gears and a lumpy idle.
    {700, 5800, 4, {0.36f, 0.58f, 0.8f, 1, 1, 1, 1}, 45},
    {950, 7800, 6, {0.3f, 0.45f, 0.58f, 0.72f, 0.86f, 1, 1}, 35},
    {950, 8500, 6, {0.27f, 0.42f, 0.56f, 0.7f, 0.85f, 1, 1}, 20},
    {1000, 9000, 7, {0.22f, 0.35f, 0.48f, 0.6f, 0.72f, 0.86f, 1}, 12},
};

float clean_speed(float kmh) {
  return std::isfinite(kmh) ? std::min(std::fabs(kmh), 1000.0f) : 0.0f;
}

float clean_top(float kmh) {
  return std::isfinite(kmh) && kmh >= 20 ? kmh : 160.0f;
}

}  // namespace

const Gearbox& gearbox(int design) {
  return kGearboxes[design >= 0 && design < 6 ? design : 0];
}

float engine_rpm(const Gearbox& box, int gear, float speed_kmh, float top_kmh) {
  gear = std::clamp(gear, 0, box.gears - 1);
  const float v = clean_speed(speed_kmh);
  const float through = v / (box.reach[static_cast<std::size_t>(gear)] * clean_top(top_kmh));
  // Pulling away in first the clutch slips: the revolutions rise from idle with the speed.
  const float rpm = gear == 0 ? box.idle_rpm + (box.redline - box.idle_rpm) * through : box.redline * through;
  return std::clamp(rpm, box.idle_rpm, box.redline * 1.05f);
}

void EngineNote::tune(audio::SoundSource& sound, float speed_kmh, float throttle, float top_kmh, float dt) {
  const Gearbox& box = gearbox(sound.design);
  const float v = clean_speed(speed_kmh), top = clean_top(top_kmh);
  gear_ = std::clamp(gear_, 0, box.gears - 1);
  // Up at the redline; down only once the gear below has room again, so a car holding a speed
  // near a change does not hunt between two gears.
  while (gear_ + 1 < box.gears && v >= box.reach[static_cast<std::size_t>(gear_)] * top) ++gear_;
  while (gear_ > 0 && v < 0.9f * box.reach[static_cast<std::size_t>(gear_ - 1)] * top) --gear_;
  float rpm = engine_rpm(box, gear_, v, top);
  // Standing, the engine wanders a little round its idle, slow and uneven.
  const float idle = std::clamp(1 - (rpm - box.idle_rpm) / (0.3f * box.idle_rpm), 0.0f, 1.0f);
  idle_time_ = std::fmod(idle_time_ + (std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f), 1000.0);
  constexpr double kTau = 6.283185307179586;
  const double wander = 0.7 * std::sin(kTau * 2.3 * idle_time_) + 0.3 * std::sin(kTau * 0.7 * idle_time_ + 1);
  rpm += static_cast<float>(box.idle_wobble * idle * wander);
  sound.rpm = rpm;
  sound.pitch = rpm / box.idle_rpm;
  sound.load = std::isfinite(throttle) ? std::clamp(std::fabs(throttle), 0.0f, 1.0f) : 0.0f;
}

}  // namespace vehicle
