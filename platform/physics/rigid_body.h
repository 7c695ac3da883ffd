#pragma once
// A body the simulation moves. Its shape is every collider on its object and on the children
// below it (down to any child with a RigidBody of its own). Game code moving the object teleports
// the body; a kinematic body instead follows its object, pushing dynamic bodies out of the way.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class btRigidBody;

namespace physics {

class RigidBody : public engine::Component {
  ENGINE_COMPONENT(RigidBody)
  float mass = 1;  // kg
  bool isKinematic = false;
  bool useGravity = true;
  float drag = 0;             // per second: the share of the velocity lost is about drag * seconds
  float angularDrag = 0.05f;  // the same for spin
  // Where the body balances and turns, in the object's axes, metres from its origin (unscaled).
  engine::Vec3 centerOfMass{0};

  // Metres and radians per second, in world axes. Setting them on a kinematic body does nothing.
  engine::Vec3 velocity() const;
  void set_velocity(engine::Vec3 v);
  engine::Vec3 angular_velocity() const;
  void set_angular_velocity(engine::Vec3 w);

  // Newtons (newton metres) through the centre of mass, at every fixed step of the next physics
  // phase; from an on_substep callback, at that step only.
  void add_force(engine::Vec3 f);
  void add_torque(engine::Vec3 t);
  // A change of momentum (newton seconds), at once.
  void add_impulse(engine::Vec3 j);

  // Moves the object and its body there. A lost body comes back this way, at rest.
  void teleport(engine::Vec3 position, engine::Quat rotation);

  // The body left the world bounds or its state stopped being finite. It is out of the
  // simulation, its object where it was last seen, until the object is moved (or teleported).
  bool lost() const { return lost_; }
  // At rest and not simulated until something touches it.
  bool sleeping() const;

  void on_enabled() override;

 private:
  friend class Actors;
  engine::Vec3 clamp_motion(engine::Vec3 v, float limit, const char* what) const;
  bool dynamic_in_world() const;
  // Not built yet, or about to turn dynamic: velocity changes wait for the next sync.
  bool awaiting_dynamic() const;

  std::uint64_t serial_ = 0;   // enrolment order in the simulation; 0 until enrolled
  btRigidBody* bt_ = nullptr;  // the simulation's body, once built
  bool lost_ = false;
  bool teleport_ = false;
  // Velocity changes waiting for the body to be built or to turn dynamic.
  engine::Vec3 pending_velocity_{0}, pending_angular_{0}, pending_impulse_{0};
  // For the steps of the next physics phase.
  engine::Vec3 force_{0}, torque_{0};
};

}  // namespace physics
