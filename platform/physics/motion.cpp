// Moving bodies around the fixed steps of a phase: kinematic bodies and teleports into Bullet
// before, poses back to the objects after.
#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/actors.h"
#include "platform/physics/convert.h"
#include "platform/physics/sanitize.h"

namespace physics {

namespace {

bool usable(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool within(const btVector3& v, float extent) {
  return std::fabs(v.x()) <= extent && std::fabs(v.y()) <= extent && std::fabs(v.z()) <= extent;
}

}  // namespace

void Actors::before_steps(int steps) {
  for (auto& ap : bodies_) {
    Actor& a = *ap;
    RigidBody* rb = a.body.get();
    if (!rb || !a.active || !a.placed) continue;
    btRigidBody& body = *a.rigid();
    const engine::SceneObject& o = rb->object();
    engine::Vec3 p = o.position();
    engine::Quat q = o.rotation();
    bool moved = rb->teleport_ || p != a.seen_position || q != a.seen_rotation;
    rb->teleport_ = false;
    a.kin_moving = false;
    if (!moved) continue;
    if (!finite(p) || !finite(q)) {
      if (!a.bad_pose_reported)
        report("RigidBody", o, "was moved to a position or rotation that is not finite; ignored");
      a.bad_pose_reported = true;
      continue;
    }
    a.bad_pose_reported = false;
    a.seen_position = p;
    a.seen_rotation = q;
    btTransform target = body_frame(p, q, a.com);
    if (a.kinematic && steps > 0) {
      // Spread over the frame's steps, so that what it pushes sees a steady speed.
      a.kin_from = body.getWorldTransform();
      a.kin_to = target;
      a.kin_moving = true;
      continue;
    }
    if (a.in_world) wake_near(body);
    body.setWorldTransform(target);
    body.setInterpolationWorldTransform(target);
    if (a.lost) {
      a.lost = false;
      rb->lost_ = false;
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      join(a);
      body.setGravity(a.gravity ? to_bt(settings_.gravity) : btVector3(0, 0, 0));
    }
    body.activate(true);
    if (a.in_world) world_.updateSingleAabb(&body);
  }
}

void Actors::before_step(int k, int steps) {
  for (auto& ap : bodies_) {
    Actor& a = *ap;
    RigidBody* rb = a.body.get();
    if (!rb || !a.in_world) continue;
    btRigidBody& body = *a.rigid();
    if (a.kinematic) {
      if (!a.kin_moving) continue;
      if (k + 1 == steps) {
        body.setWorldTransform(a.kin_to);
        continue;
      }
      btScalar t = btScalar(k + 1) / btScalar(steps);
      btTransform x;
      x.setOrigin(a.kin_from.getOrigin().lerp(a.kin_to.getOrigin(), t));
      x.setRotation(a.kin_from.getRotation().slerp(a.kin_to.getRotation(), t));
      body.setWorldTransform(x);
      continue;
    }
    if (rb->force_ == engine::Vec3(0) && rb->torque_ == engine::Vec3(0)) continue;
    body.applyCentralForce(to_bt(rb->force_));
    body.applyTorque(to_bt(rb->torque_));
    body.activate(true);
  }
}

void Actors::after_step(std::vector<engine::Ref<RigidBody>>& lost) {
  for (auto& ap : bodies_) {
    Actor& a = *ap;
    RigidBody* rb = a.body.get();
    if (!rb || !a.in_world || a.kinematic) continue;
    btRigidBody& body = *a.rigid();
    const btTransform& t = body.getWorldTransform();
    const btMatrix3x3& m = t.getBasis();
    bool ok = usable(t.getOrigin()) && usable(m[0]) && usable(m[1]) && usable(m[2]) &&
              usable(body.getLinearVelocity()) && usable(body.getAngularVelocity()) &&
              within(t.getOrigin(), settings_.world_extent);
    if (ok) continue;
    remove(a);
    a.lost = true;
    rb->lost_ = true;
    // Back to where its object last was, so that nothing reading the body sees the bad state.
    btTransform last = body_frame(a.seen_position, a.seen_rotation, a.com);
    body.setWorldTransform(last);
    body.setInterpolationWorldTransform(last);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    lost.emplace_back(rb);
  }
  for (auto& e : colliders_)
    if (e->place == ColliderEntry::Place::trigger && e->body && e->own) place_rider(*e);
}

void Actors::after_steps() {
  // Parents first: a body under another body is placed in the world its parent was moved to.
  writing_.clear();
  for (auto& ap : bodies_) {
    RigidBody* rb = ap->body.get();
    if (!rb) continue;
    rb->force_ = rb->torque_ = engine::Vec3(0);
    if (!ap->in_world || ap->kinematic) continue;
    int depth = 0;
    for (const engine::SceneObject* p = rb->object().parent(); p; p = p->parent()) ++depth;
    writing_.emplace_back(depth, ap.get());
  }
  std::stable_sort(writing_.begin(), writing_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, a] : writing_) {
    const btTransform& t = a->rigid()->getWorldTransform();
    engine::SceneObject& o = a->body->object();
    o.set_rotation(to_quat(t.getRotation()));
    o.set_position(to_vec(t.getOrigin() - t.getBasis() * to_bt(a->com)));
  }
  // What the objects read back once all are placed, not what was written: under a parent the
  // two differ in the last bit, and a difference next phase means game code moved the object.
  for (auto& [depth, a] : writing_) {
    a->seen_position = a->body->object().position();
    a->seen_rotation = a->body->object().rotation();
  }
}

}  // namespace physics
