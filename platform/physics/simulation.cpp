/*
 * Runs a Bullet world in fixed steps from the world's frame loop. The world's hook calls
 * advance(), which syncs the actors with their components, plans how many steps the frame's time
 * pays for, runs them, and then delivers trigger events and lost bodies. Both are collected during
 * the steps and handed out after `stepping` is cleared, so their callbacks may sync again.
 * `stepping` covers the whole run of steps and blocks syncs and nested phases, while `in_step`
 * covers one step's callbacks and Bullet's step, and decides where forces go.
 */
#include "platform/physics/simulation.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/actors.h"
#include "platform/physics/convert.h"
#include "platform/physics/raycast.h"
#include "platform/physics/sanitize.h"
#include "platform/physics/stepper.h"
#include "platform/physics/triggers.h"

namespace physics {

namespace {

// A callback with an optional owner. `owned` is stored separately because the reference to a
// destroyed owner reads as null, just like that of a hook that never had one.
template <class Fn>
struct Hook {
  int id = 0;
  Fn fn;
  bool owned = false;
  engine::Ref<engine::Component> owner;

  // False once it should be dropped; `run` says whether to call it now.
  bool live(bool& run) {
    // A disabled owner only pauses the hook: it stays in the list with `run` false.
    run = false;
    if (!fn) return false;
    if (owned && !owner) return false;
    run = !owned || owner->is_active_and_enabled();
    return true;
  }
};

}  // namespace

struct Simulation::Impl {
  Impl() {
    // Several contact points from the first touch, not one a step: a box dropped flat on a
    // track mesh otherwise lands on a corner, rocks and creeps.
    config.setConvexConvexMultipointIterations(3, 3);
    dynamics.setGravity(to_bt(settings.gravity));
    // Static colliders only move when game code moves them, and then their bounds are updated
    // there; refreshing every static bound at every step would cost the most on the largest tracks.
    dynamics.setForceUpdateAllAabbs(false);
    // The solver's result depends on the order of its contacts, so repeatable runs need the pairs
    // in a fixed order.
    dynamics.getDispatchInfo().m_deterministicOverlappingPairs = true;
  }

  Settings settings;
  // Bullet's parts, in the order they must be built (and, reversed, torn down).
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  // Works on `dynamics`, so it is declared after it and destroyed before it.
  Actors actors{dynamics, settings};

  double carry = 0;
  std::uint64_t steps = 0;
  bool stepping = false;  // inside advance(): no sync may change the world under the steps
  bool in_step = false;
  // A sync between phases adds here too; those events wait for the next phase's delivery.
  std::vector<TriggerEvent> events;
  std::vector<engine::Ref<RigidBody>> lost;
  // Deques: a callback may add another without moving the one that runs.
  std::deque<Hook<std::function<void(double)>>> substep_hooks;
  std::deque<Hook<std::function<void(RigidBody&)>>> lost_hooks;
  // Shared by both hook lists, so an id is unique across them; the first one is 1.
  int next_id = 0;
  // Frames that needed more steps than the cap. Where the game draws slowly (a software
  // renderer) that happens all the time and is expected, so it is told once per scene.
  std::string scene;
  int behind_frames = 0;
  double behind_seconds = 0;

  template <class List>
  void compact(List& list) {
    // Erasing shifts entries, so this is called after the loops that run the hooks, not from
    // within them.
    bool run;
    std::erase_if(list, [&](auto& h) { return !h.live(run); });
  }
  void run_substep_hooks(double h);
  void report_lost();
  void report_catch_up();
};

// Zeroes the counts after logging, so the next scene starts afresh; with no late frames it says
// nothing.
void Simulation::Impl::report_catch_up() {
  if (behind_frames == 0) return;
  std::string where = scene.empty() ? "" : " in " + scene;
  engine::log_info(std::to_string(behind_frames) + (behind_frames == 1 ? " frame" : " frames") + where +
                       " needed more than " + std::to_string(settings.max_substeps) + " fixed steps; " +
                       format_number(behind_seconds) + " s of game time skipped",
                   "physics");
  behind_frames = 0;
  behind_seconds = 0;
}

void Simulation::Impl::run_substep_hooks(double h) {
  // The count is taken up front: a hook added by a callback first runs at the next step.
  for (std::size_t i = 0, n = substep_hooks.size(); i < n; ++i) {
    bool run;
    if (substep_hooks[i].live(run) && run) substep_hooks[i].fn(h);
  }
}

void Simulation::Impl::report_lost() {
  auto bodies = std::move(lost);
  lost.clear();
  for (auto& ref : bodies) {
    if (RigidBody* rb = ref.get())
      report("RigidBody", rb->object(),
             "left the world or stopped being finite; out of the simulation until moved");
    for (std::size_t i = 0, n = lost_hooks.size(); i < n; ++i) {
      // Looked up again for each hook, since the previous callback may have destroyed the body.
      RigidBody* rb = ref.get();
      if (!rb) break;
      bool run;
      if (lost_hooks[i].live(run) && run) lost_hooks[i].fn(*rb);
    }
  }
  compact(lost_hooks);
}

Simulation::Simulation(engine::World& world) : impl_(std::make_unique<Impl>()) {
  world.add_hook(engine::Hook::simulation, [this](engine::World& w) {
    // The report names the stored scene, so it must come before the new name replaces it.
    if (w.active_scene_name() != impl_->scene) {
      impl_->report_catch_up();
      impl_->scene = w.active_scene_name();
    }
    advance(w.time().delta);
  });
}

Simulation::~Simulation() {
  impl_->report_catch_up();
}

Simulation& attach(engine::World& world) {
  return world.service<Simulation>();
}

const Settings& Simulation::settings() const {
  return impl_->settings;
}

void Simulation::set_settings(Settings s) {
  // Serves double, float and int settings alike. An infinity goes to the nearer bound here: an
  // infinite rate becomes 2000, a NaN rate 120.
  auto fix = [](auto v, auto lo, auto hi, auto fallback, const char* what) {
    auto r = v == v ? std::clamp(v, lo, hi) : fallback;  // NaN becomes the fallback
    if (!(r == v))
      engine::log_warning(
          std::string("setting ") + what + " was " + format_number(v) + "; using " + format_number(r),
          "physics");
    return r;
  };
  // The lower bound also keeps the step length, 1 / rate, finite.
  s.rate = fix(s.rate, 10.0, 2000.0, 120.0, "rate");
  s.max_substeps = fix(s.max_substeps, 1, 1000, 8, "max_substeps");
  s.world_extent = fix(s.world_extent, 1.0f, 1e7f, 10000.0f, "world_extent");
  s.max_speed = fix(s.max_speed, 1.0f, 1e6f, 1000.0f, "max_speed");
  s.max_angular_speed = fix(s.max_angular_speed, 1.0f, 1e5f, 200.0f, "max_angular_speed");
  s.max_force = fix(s.max_force, 1.0f, 1e12f, 1e8f, "max_force");
  s.max_impulse = fix(s.max_impulse, 1.0f, 1e12f, 1e7f, "max_impulse");
  // Bad gravity is refused as a whole and the current one stays, rather than being clamped.
  if (!finite(s.gravity) || glm::length(s.gravity) > 1000) {
    engine::log_warning("setting gravity was " + format_vector(s.gravity) + "; kept " +
                            format_vector(impl_->settings.gravity),
                        "physics");
    s.gravity = impl_->settings.gravity;
  }
  // Must be compared before the assignment below overwrites the old value.
  bool gravity = s.gravity != impl_->settings.gravity;
  impl_->settings = s;
  if (gravity) {
    impl_->dynamics.setGravity(to_bt(s.gravity));
    impl_->actors.gravity_changed();
  }
}

btDiscreteDynamicsWorld& Simulation::dynamics() {
  return impl_->dynamics;
}

// sync() does nothing while steps run, so a body not built by then still comes back null to a
// substep callback.
btRigidBody* Simulation::bullet_body(RigidBody& body) {
  if (!impl_->actors.bullet_body(body)) sync();
  return impl_->actors.bullet_body(body);
}

RigidBody* Simulation::body_of(const btCollisionObject& o) const {
  const Actor* a = actor_of(o);
  if (!a) return nullptr;
  // A trigger that rides on a body stands for that body; one that rides on nothing gives null.
  if (a->kind == ActorKind::trigger) a = a->rides;
  return a && a->kind == ActorKind::body ? a->body.get() : nullptr;
}

Collider* Simulation::collider_of(const btCollisionObject& o, int child) const {
  const Actor* a = actor_of(o);
  const Leaf* leaf = a ? leaf_of(*a, child) : nullptr;
  return leaf ? leaf->collider.get() : nullptr;
}

int Simulation::on_substep(std::function<void(double)> fn, engine::Component* owner) {
  impl_->substep_hooks.push_back({++impl_->next_id, std::move(fn), owner != nullptr, owner});
  return impl_->next_id;
}

// Empties the function but leaves the entry for compact(), so indexes in a running loop stay
// valid. An unknown id does nothing.
void Simulation::remove_substep(int id) {
  for (auto& h : impl_->substep_hooks)
    if (h.id == id) h.fn = nullptr;
}

int Simulation::on_body_lost(std::function<void(RigidBody&)> fn, engine::Component* owner) {
  impl_->lost_hooks.push_back({++impl_->next_id, std::move(fn), owner != nullptr, owner});
  return impl_->next_id;
}

void Simulation::remove_body_lost(int id) {
  for (auto& h : impl_->lost_hooks)
    if (h.id == id) h.fn = nullptr;
}

void Simulation::sync() {
  // A call during the steps is dropped, not queued; the next phase syncs anyway.
  if (!impl_->stepping) impl_->actors.sync(impl_->events);
}

void Simulation::sync_new() {
  if (impl_->actors.has_new()) sync();
}

void Simulation::advance(double dt) {
  Impl& s = *impl_;
  // A callback inside the steps that calls this again must not start a second phase.
  if (s.stepping) return;
  s.actors.sync(s.events);
  double h = 1.0 / s.settings.rate;
  // At the default 120 steps a second and 8 steps a frame, a frame much over 8 / 120 = 0.067 s
  // loses the excess, which is counted below.
  StepPlan plan = plan_steps(s.carry, dt, h, s.settings.max_substeps);
  s.carry = plan.carry;
  if (plan.dropped > 0) {
    ++s.behind_frames;
    s.behind_seconds += plan.dropped;
  }
  s.stepping = true;
  s.actors.before_steps(plan.steps);
  for (int k = 0; k < plan.steps; ++k) {
    s.actors.before_step(k, plan.steps);
    s.in_step = true;
    // Runs right before Bullet's step, so forces and velocities set by the hooks take effect in
    // it.
    s.run_substep_hooks(h);
    // With 0 substeps Bullet takes the time given as exactly one step and keeps no remainder of
    // its own; `carry` does that job.
    s.dynamics.stepSimulation(btScalar(h), 0, btScalar(h));
    s.in_step = false;
    ++s.steps;
    // Lost bodies and overlaps are looked for after each step, not once a frame, so a brief
    // overlap between two steps of one frame is still noticed.
    s.actors.after_step(s.lost);
    s.actors.detect_overlaps(s.events);
  }
  s.actors.after_steps();
  // Cleared before the deliveries below, so that a trigger or lost-body callback can build new
  // bodies through sync().
  s.stepping = false;
  s.compact(s.substep_hooks);
  deliver_trigger_events(s.events);
  s.report_lost();
}

std::uint64_t Simulation::steps() const {
  return impl_->steps;
}
double Simulation::step_length() const {
  return 1.0 / impl_->settings.rate;
}
double Simulation::carry() const {
  return impl_->carry;
}
// Accepts at most one step's worth of time; a value that is not finite counts as none.
void Simulation::set_carry(double seconds) {
  impl_->carry = std::isfinite(seconds) ? std::clamp(seconds, 0.0, step_length()) : 0.0;
}
bool Simulation::in_substep() const {
  return impl_->in_step;
}

void Simulation::enroll(RigidBody& body) {
  impl_->actors.enroll(body);
}
void Simulation::enroll(Collider& collider) {
  impl_->actors.enroll(collider);
}

}  // namespace physics
