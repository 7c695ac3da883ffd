#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"
#include "platform/render/camera.h"
#include "platform/vehicle/chassis.h"
#include "platform/vehicle/internal.h"
#include "platform/vehicle/vehicle.h"

namespace vehicle {

namespace {

constexpr float kLookHeight = 1;  // metres above the car's origin the camera looks at
constexpr float kWallGap = 0.3f;  // kept between the camera and a wall behind the car
constexpr float kClosest = 1.5f;  // it never comes closer to the car than this
// How much of the gap to the widest angle the rig opens at top speed: all of it would be a
// fish-eye at the nitro's 120 degrees.
constexpr float kWidening = 0.35f;

}  // namespace

float ChaseCamera::field_of_view() const {
  float share = 0;
  if (auto* car = playerCar.get(); car && car->maxspeed > 0)
    share = std::clamp(std::fabs(car->speed) / car->maxspeed, 0.0f, 1.0f);
  if (!std::isfinite(share)) share = 0;
  float widest = std::max(maxfov, fieldOfView);
  return fieldOfView + (widest - fieldOfView) * kWidening * share;
}

void ChaseCamera::aim_lens() {
  render::Camera* lens = lens_.get();
  if (!lens) {
    lens = object().get_component<render::Camera>();
    if (!lens) lens = &object().add_component<render::Camera>();
    lens_ = lens;
    lens_own_fov_ = lens->fieldOfView;
  }
  lens->fieldOfView = field_of_view();
  // The streaks past the view's edges come in and die away over a fraction of a second.
  const CarController* car = playerCar.get();
  const float want = car && car->input().boost ? 1.0f : 0.0f;
  const float dt = static_cast<float>(time().delta);
  if (dt > 0) lens->speedLines += (want - lens->speedLines) * (1 - std::exp(-5 * dt));
}

void ChaseCamera::on_disabled() {
  if (render::Camera* lens = lens_.get()) {
    lens->fieldOfView = lens_own_fov_;
    lens->speedLines = 0;
  }
  lens_ = nullptr;
}

void ChaseCamera::on_late_frame() {
  aim_lens();
  CarController* car = playerCar.get();
  if (!car) return;
  if (car != followed_.get()) {
    followed_ = car;
    placed_ = false;
  }
  const engine::SceneObject& target = car->object();
  const engine::Vec3 at = target.position();
  if (!finite(at) || !finite(target.rotation())) return;
  engine::Vec3 behind = target.forward();
  behind.y = 0;
  float flat = glm::length(behind);
  // Pointing straight up or down the car has no heading: keep looking the way we did.
  if (flat < 0.1f) {
    behind = object().forward();
    behind.y = 0;
    flat = glm::length(behind);
    if (flat < 0.1f) behind = engine::Vec3(0, 0, 1), flat = 1;
  }
  behind /= flat;
  const engine::Vec3 look = at + engine::Vec3(0, kLookHeight, 0);
  const float dist = std::isfinite(distance) ? std::max(distance, kClosest) : 7;
  const float up = std::isfinite(height) ? height : 2.5f;
  engine::Vec3 want = at - behind * dist + engine::Vec3(0, up, 0);
  // Behind a wall the car would be hidden: come in front of it. The walls as of the last
  // physics step will do; the camera does not need the world brought up to date for it.
  if (target.get_component<physics::RigidBody>()) {
    engine::Vec3 ray = want - look;
    float len = glm::length(ray);
    float at = len > 0.01f ? static_hit(world().service<physics::Simulation>().dynamics(), look, want) : -1;
    if (at >= 0) want = look + ray / len * std::max(at * len - kWallGap, kClosest);
  }
  engine::Vec3 pos = want;
  if (placed_) {
    const float dt = static_cast<float>(time().delta);
    const float rate = std::isfinite(smoothing) ? std::max(smoothing, 0.0f) : 6;
    pos = object().position();
    if (!finite(pos)) pos = want;
    pos += (want - pos) * (1 - std::exp(-rate * dt));
  }
  placed_ = true;
  object().set_position(pos);
  engine::Vec3 view = look - pos;
  if (glm::length(view) > 1e-3f)
    object().set_rotation(glm::quatLookAtLH(glm::normalize(view), engine::Vec3(0, 1, 0)));
}

ENGINE_REFLECT(ChaseCamera) {
  t.field("playerCar", &ChaseCamera::playerCar)
      .field("maxfov", &ChaseCamera::maxfov)
      .field("fieldOfView", &ChaseCamera::fieldOfView)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("smoothing", &ChaseCamera::smoothing)
      .op("SetTarget", &ChaseCamera::SetTarget);
}

}  // namespace vehicle
