#pragma once
// The physics service of a world: a Bullet dynamics world stepped at a fixed rate during the
// physics phase of every frame, fed the frame's scaled time (time scale 0 freezes it).
//
// Each phase: the simulation picks up component changes (new, changed, disabled, deactivated or
// destroyed bodies and colliders), pushes kinematic bodies and objects moved by game code into
// Bullet, runs the fixed steps, writes dynamic bodies back to their objects, then delivers the
// trigger enters and exits and the lost bodies that the steps found. The same inputs and frame
// times give the same result, bit for bit, on the same build.
//
// Triggers: a collider enters a trigger when its shape first overlaps the trigger's, and exits
// when it stops overlapping, when either collider (or its body) is disabled, or when its object
// is deactivated: once each, per collider. The trigger's object gets the call, on every enabled
// component, with the entering collider's own object as `other` (for a car's body collider,
// the child that holds it). The entering side is not told. A collider that is destroyed exits
// silently, and nothing is delivered about an object that is being destroyed. A static trigger
// sees only colliders of rigid bodies; a trigger never sees another trigger. Overlaps are
// tested after each fixed step, so a collider that crosses a trigger thinner than it travels in
// one step can pass unseen.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/physics/settings.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace physics {

class Collider;
class RigidBody;
struct RayHit;
struct RayOptions;

class Simulation {
 public:
  explicit Simulation(engine::World& world);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  const Settings& settings() const;
  // Unreasonable values are clamped with a log line. The rate applies from the next frame.
  void set_settings(Settings s);

  // For the vehicle package, which adds its own actions and constraints. Objects it adds itself
  // carry no user pointer of ours; everything the simulation made does.
  btDiscreteDynamicsWorld& dynamics();
  // The body's Bullet body, built now if it is new. It lives as long as the component and is out
  // of dynamics() while the component is disabled, its object inactive or the body lost. Null
  // when the component was never enabled.
  btRigidBody* bullet_body(RigidBody& body);
  // What a Bullet object (from a ray or contact the caller ran itself) stands for. `child` is a
  // compound child index, as Bullet reports it; -1 when not known.
  RigidBody* body_of(const btCollisionObject& o) const;
  Collider* collider_of(const btCollisionObject& o, int child = -1) const;

  // Called before every fixed step with the step's length in seconds, after kinematic bodies
  // moved and the frame's forces were applied. Objects are written back only after the last
  // step, so read poses from the Bullet bodies here. With an owner, only while the owner is
  // enabled, and dropped once it is destroyed. The id serves remove_substep.
  int on_substep(std::function<void(double step)> fn, engine::Component* owner = nullptr);
  void remove_substep(int id);
  // Called (after the steps, on the frame loop) for each body that became lost; see
  // RigidBody::lost(). Same owner rules as on_substep.
  int on_body_lost(std::function<void(RigidBody&)> fn, engine::Component* owner = nullptr);
  void remove_body_lost(int id);

  // One frame's physics phase; the world's hook calls it with the scaled frame time.
  void advance(double dt);
  // Picks up component changes now rather than at the next phase. Queries pick up only new
  // components this way: a full sync costs about as much as a phase that runs no step.
  void sync();
  void sync_new();

  // Closest hit along the ray; see raycast.h.
  std::optional<RayHit> raycast(engine::Vec3 from, engine::Vec3 direction, float max_distance,
                                const RayOptions& options);

  std::uint64_t steps() const;  // fixed steps run so far
  double step_length() const;   // seconds
  // Game time left over from the frames so far, less than one step; the next frame's time adds
  // to it. A replay starts where the recorded run started, so that its frames run the same steps.
  double carry() const;
  void set_carry(double seconds);
  bool in_substep() const;  // inside a fixed step's callbacks or Bullet's step

  // Called by the components when they become enabled.
  void enroll(RigidBody& body);
  void enroll(Collider& collider);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The world's simulation, created on first use (adding any physics component does it too).
Simulation& attach(engine::World& world);

}  // namespace physics
