// The package's small operations: controls, steering, kinematic switching and look-ups.
#include "platform/vehicle/vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/rigid_body.h"

// Holds the package-wide steering mode and tilt, and offers look-ups and switches that work on a
// car or a whole world. The two steering values live in file-level variables, so they are shared
// by all worlds and cars. The car functions find components on the object they are given and cope
// with missing ones.
ENGINE_ENUM_NAMES(vehicle::TouchControl::Role, "gas", "brake", "left", "right", "boost")

namespace vehicle {

namespace {
SteeringMode g_steering = SteeringMode::tilt;
float g_tilt = 0;
}  // namespace

void set_steering_mode(SteeringMode mode) {
  g_steering = mode;
}
SteeringMode steering_mode() {
  return g_steering;
}

void set_tilt(float t) {
  // Clamping would let NaN through, so a reading that is not finite counts as no tilt.
  g_tilt = std::isfinite(t) ? std::clamp(t, -1.0f, 1.0f) : 0.0f;
}
float tilt() {
  return g_tilt;
}

std::vector<TouchControl*> driving_controls(engine::World& world, TouchControl::Role role) {
  auto all = world.find_components<TouchControl>();
  engine::SceneObject* holder = nullptr;
  // Runs over the values of Role, gas (0) to boost (4); a new role needs a higher bound.
  for (int r = 0; r < 5; ++r) {
    auto want = static_cast<TouchControl::Role>(r);
    if (std::any_of(all.begin(), all.end(), [&](TouchControl* c) { return c->role == want; })) continue;
    if (!holder) holder = world.find_object("Driving Controls");
    if (!holder) holder = &world.create_object("Driving Controls");
    auto& c = holder->add_component<TouchControl>();
    c.role = want;
    // Added to the local list so the filter below returns new controls without a second search.
    all.push_back(&c);
  }
  std::vector<TouchControl*> out;
  for (auto* c : all)
    if (c->role == role) out.push_back(c);
  return out;
}

void set_kinematic(engine::SceneObject& car, bool on) {
  if (auto* rb = car.get_component<physics::RigidBody>()) rb->isKinematic = on;
  if (auto* c = controller_of(car)) c->kinematic = on;
}

bool is_kinematic(const engine::SceneObject& car) {
  // The body's flag wins where there is a body; the controller's own flag answers only without
  // one.
  if (auto* rb = car.get_component<physics::RigidBody>()) return rb->isKinematic;
  auto* c = car.get_component<CarController>();
  return c && c->kinematic;
}

CarController* controller_of(engine::SceneObject& car) {
  return car.get_component<CarController>();
}

engine::SceneObject* sound_child(engine::SceneObject& car) {
  return car.find_descendant("All Audio Sources");
}

CarController* active_player_vehicle(engine::World& world) {
  for (auto* c : world.find_components<CarController>())
    if (c->player && c->is_active_and_enabled()) return c;
  return nullptr;
}

ENGINE_REFLECT(TouchControl) {
  t.field("pressed", &TouchControl::pressed).field("role", &TouchControl::role);
}

}  // namespace vehicle
