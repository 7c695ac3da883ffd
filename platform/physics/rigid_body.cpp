/*
 * Passes the motion requests of game code on to a Bullet body, or keeps them until one can take
 * them. Velocities, impulses, forces and torques are clamped against the simulation's settings
 * first. Velocities and impulses then go straight to a dynamic body, or wait in the pending fields
 * while the body is unbuilt or about to turn dynamic. Forces and torques add up for the next
 * physics phase, unless they come from inside a fixed step.
 */
#include "platform/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/convert.h"
#include "platform/physics/sanitize.h"
#include "platform/physics/simulation.h"

namespace physics {

void RigidBody::on_enabled() {
  world().service<Simulation>().enroll(*this);
}

engine::Vec3 RigidBody::clamp_motion(engine::Vec3 v, float limit, const char* what) const {
  return clamp_length(v, limit, what, object());
}

bool RigidBody::dynamic_in_world() const {
  return bt_ && bt_->isInWorld() && !bt_->isStaticOrKinematicObject();
}

// Compares the field with Bullet's own flag: after isKinematic is switched off, Bullet still says
// kinematic until a sync, and requests made in between must not be lost.
bool RigidBody::awaiting_dynamic() const {
  return !bt_ || (!isKinematic && bt_->isStaticOrKinematicObject());
}

engine::Vec3 RigidBody::velocity() const {
  return awaiting_dynamic() ? pending_velocity_ : to_vec(bt_->getLinearVelocity());
}

engine::Vec3 RigidBody::angular_velocity() const {
  return awaiting_dynamic() ? pending_angular_ : to_vec(bt_->getAngularVelocity());
}

void RigidBody::set_velocity(engine::Vec3 v) {
  v = clamp_motion(v, world().service<Simulation>().settings().max_speed, "RigidBody.velocity");
  if (awaiting_dynamic()) {
    // Replaces an earlier pending value, where add_impulse sums.
    pending_velocity_ = v;
  } else if (!bt_->isStaticOrKinematicObject()) {
    bt_->setLinearVelocity(to_bt(v));
    // A sleeping body is not integrated, so without waking it the new velocity would move nothing.
    bt_->activate(true);
  }
}

void RigidBody::set_angular_velocity(engine::Vec3 w) {
  w = clamp_motion(w, world().service<Simulation>().settings().max_angular_speed,
                   "RigidBody.angularVelocity");
  if (awaiting_dynamic()) {
    pending_angular_ = w;
  } else if (!bt_->isStaticOrKinematicObject()) {
    bt_->setAngularVelocity(to_bt(w));
    bt_->activate(true);
  }
}

void RigidBody::add_force(engine::Vec3 f) {
  auto& sim = world().service<Simulation>();
  f = clamp_motion(f, sim.settings().max_force, "RigidBody force");
  // Bullet clears applied forces when its step ends, so a force given here acts on this step
  // alone.
  if (sim.in_substep() && dynamic_in_world()) {
    bt_->applyCentralForce(to_bt(f));
    bt_->activate(true);
  } else {
    force_ += f;
  }
}

void RigidBody::add_torque(engine::Vec3 t) {
  auto& sim = world().service<Simulation>();
  t = clamp_motion(t, sim.settings().max_force, "RigidBody torque");
  if (sim.in_substep() && dynamic_in_world()) {
    bt_->applyTorque(to_bt(t));
    bt_->activate(true);
  } else {
    torque_ += t;
  }
}

// Unlike a velocity, an impulse on a built body that is out of the world is dropped.
void RigidBody::add_impulse(engine::Vec3 j) {
  j = clamp_motion(j, world().service<Simulation>().settings().max_impulse, "RigidBody impulse");
  if (awaiting_dynamic()) {
    pending_impulse_ += j;
  } else if (dynamic_in_world()) {
    bt_->applyCentralImpulse(to_bt(j));
    bt_->activate(true);
  }
}

// Nothing here touches the Bullet body; the flag and the new pose wait for the simulation.
void RigidBody::teleport(engine::Vec3 position, engine::Quat rotation) {
  object().set_position(position);
  object().set_rotation(rotation);
  teleport_ = true;
}

bool RigidBody::sleeping() const {
  return bt_ && bt_->getActivationState() == ISLAND_SLEEPING;
}

// Both velocities go through their setters, so reflected writes are clamped too; mass and drag are
// plain fields, unchecked here.
ENGINE_REFLECT(RigidBody) {
  t.field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("centerOfMass", &RigidBody::centerOfMass)
      .property(
          "velocity", [](RigidBody& b) { return b.velocity(); },
          [](RigidBody& b, engine::Vec3 v) { b.set_velocity(v); })
      .property(
          "angularVelocity", [](RigidBody& b) { return b.angular_velocity(); },
          [](RigidBody& b, engine::Vec3 w) { b.set_angular_velocity(w); })
      .property("lost", [](RigidBody& b) { return b.lost(); })
      .property("sleeping", [](RigidBody& b) { return b.sleeping(); })
      .op("AddForce", &RigidBody::add_force)
      .op("AddTorque", &RigidBody::add_torque)
      .op("AddImpulse", &RigidBody::add_impulse);
}

}  // namespace physics
