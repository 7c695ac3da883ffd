#pragma once
// Cars built by the package on flat ground or on the test course, and a control for each role
// that the tests hold down.
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/fixture.h"
#include "tests/vehicle/test_course.h"

namespace vehicle_test {

using vehicle::CarController;
using Role = vehicle::TouchControl::Role;

class VehicleTest : public testing_support::WorldTest {
 protected:
  // A flat ground box 8 km across, its top at y = 0.
  void flat_ground() {
    auto& g = world().create_object("Ground");
    g.set_position(Vec3(0, -0.5f, 0));
    g.set_local_scale(Vec3(8000, 1, 8000));
    g.add_component<physics::BoxCollider>();
  }

  // A player's car at `at`, facing +z, driven by the fixture's controls.
  CarController& car(Vec3 at = Vec3(0, 0.6f, 0), float top_speed = 160, std::string name = "Car") {
    vehicle::CarSpec design;
    design.name = std::move(name);
    design.player = true;
    design.top_speed = top_speed;
    design.collider_tag = "Body1";
    design.root_tag = "Player";
    auto& o = vehicle::build_car(world(), design);
    o.set_position(at);
    auto& c = *vehicle::controller_of(o);
    c.gas = &control(Role::gas);
    c.brake = &control(Role::brake);
    c.left = &control(Role::left);
    c.right = &control(Role::right);
    c.boost = &control(Role::boost);
    return c;
  }

  vehicle::TouchControl& control(Role r) {
    auto& slot = controls_[static_cast<int>(r)];
    if (!slot) {
      auto& c = world().create_object("Control").add_component<vehicle::TouchControl>();
      c.role = r;
      slot = &c;
    }
    return *slot.get();
  }
  void hold(Role r, bool on = true) { control(r).pressed = on; }

  static float planar_speed(const CarController& c) {
    auto* rb = c.object().get_component<physics::RigidBody>();
    Vec3 v = rb->velocity();
    return std::hypot(v.x, v.z) * 3.6f;
  }
  static bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
  bool logged(const std::string& part) const {
    for (const auto& line : engine::log().recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::array<engine::Ref<vehicle::TouchControl>, 5> controls_{};
};

}  // namespace vehicle_test
