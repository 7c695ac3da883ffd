#pragma once
// Worlds with a ground, bodies and cars built the way the game builds them, and a component
// that records the trigger calls its object gets.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"
#include "tests/support/fixture.h"

namespace physics_test {

using engine::Quat;
using engine::SceneObject;
using engine::Vec3;
using physics::BoxCollider;
using physics::CapsuleCollider;
using physics::MeshCollider;
using physics::RigidBody;
using physics::SphereCollider;

// "+other" for an enter, "-other" for an exit, in the order delivered. Kept outside the
// component so that it can be read after the component is gone.
using Calls = std::vector<std::string>;

class TriggerLog : public engine::Component {
 public:
  explicit TriggerLog(std::shared_ptr<Calls> sink) : sink_(std::move(sink)) {}
  void on_trigger_enter(SceneObject& other) override { sink_->push_back("+" + other.name()); }
  void on_trigger_exit(SceneObject& other) override { sink_->push_back("-" + other.name()); }

 private:
  std::shared_ptr<Calls> sink_;
};

inline SceneObject& ground_box(engine::World& w, float top = 0) {
  auto& g = w.create_object("Ground");
  g.set_position({0, top - 0.5f, 0});
  g.add_component<BoxCollider>().size = {100, 1, 100};
  return g;
}

// Two triangles, facing up.
inline SceneObject& ground_mesh(engine::World& w, float top = 0, float half = 50) {
  auto& g = w.create_object("Ground");
  g.set_position({0, top, 0});
  g.add_component<MeshCollider>().set_mesh(
      {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, 2, 1, 0, 3, 2});
  return g;
}

inline RigidBody& box_body(engine::World& w, const std::string& name, Vec3 at, Vec3 size = Vec3(1)) {
  auto& o = w.create_object(name);
  o.set_position(at);
  o.add_component<BoxCollider>().size = size;
  return o.add_component<RigidBody>();
}

// A car as the game builds one: the body on the root, the body's collider two levels down on
// a child tagged "Body1". Floats (no gravity) unless told otherwise.
inline RigidBody& car(engine::World& w, const std::string& name, Vec3 at, const std::string& collider_name) {
  auto& root = w.create_object(name);
  root.set_position(at);
  auto& rb = root.add_component<RigidBody>();
  rb.mass = 1200;
  rb.useGravity = false;
  auto& holder = w.create_object("Colliders", &root);
  auto& body = w.create_object(collider_name, &holder);
  body.set_tag("Body1");
  body.set_local_position({0, 0.25f, 0});
  body.add_component<BoxCollider>().size = {1, 0.5f, 0.5f};
  return rb;
}

inline std::shared_ptr<Calls> trigger_box(engine::World& w, const std::string& name, Vec3 at, Vec3 size) {
  auto calls = std::make_shared<Calls>();
  auto& t = w.create_object(name);
  t.set_position(at);
  auto& c = t.add_component<BoxCollider>();
  c.size = size;
  c.isTrigger = true;
  t.add_component<TriggerLog>(calls);
  return calls;
}

class PhysicsTest : public testing_support::WorldTest {
 protected:
  physics::Simulation& sim() { return physics::attach(world()); }
  bool logged(const std::string& part) const {
    for (const auto& line : engine::log().recent())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace physics_test
