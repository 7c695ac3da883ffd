/*
 * Keeps a Bullet world in step with RigidBody and Collider components by comparing their present
 * state with what was last built from them. Enrolment just records a component; sync does the work
 * in a fixed order. It lists the active bodies, gives the colliders their places, settles the
 * bodies from the colliders queued on them, poses the triggers that ride on bodies, then erases
 * entries whose component is gone. Bullet holds raw pointers to objects and shapes owned here, so
 * an object leaves the world before it is freed and a body gets its new shape before the old one
 * goes.
 */
#include "platform/physics/actors.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/physics/convert.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sanitize.h"

namespace physics {

using Place = ColliderEntry::Place;

// The mark is tested before the cast, because the user pointer of an unmarked object need not
// point to an Actor. Callers get null for such objects.
const Actor* actor_of(const btCollisionObject& o) {
  if (o.getUserIndex2() != kActorMark) return nullptr;
  return static_cast<const Actor*>(o.getUserPointer());
}

const Leaf* leaf_of(const Actor& a, int child) {
  // With a single leaf the index is ignored, so -1 works there. A body with three leaves accepts 0
  // to 2 and gives null for -1 or 3.
  if (a.kind != ActorKind::body || a.leaves.size() == 1) return a.leaves.empty() ? nullptr : &a.leaves[0];
  if (child < 0 || child >= static_cast<int>(a.leaves.size())) return nullptr;
  return &a.leaves[child];
}

const engine::SceneObject* actor_object(const Actor& a) {
  if (a.kind == ActorKind::body) return a.body ? &a.body->object() : nullptr;
  if (a.leaves.empty() || !a.leaves[0].collider) return nullptr;
  return &a.leaves[0].collider->object();
}

namespace {

struct Pose {
  engine::Vec3 p{0};
  engine::Quat q{1, 0, 0, 0};
  engine::Vec3 s{1};
};

// Composed like the world matrix, but keeping scale apart from rotation (exact unless a
// non-uniformly scaled parent has a turned child).
Pose pose_in(const engine::SceneObject& o, const engine::SceneObject& body) {
  // The recursion ends at the body, which contributes its scale but neither position nor rotation,
  // as the result is relative to it. With a body scale of 2, a child at local (1, 0, 0) with scale
  // 3 comes out at (2, 0, 0) with scale 6.
  if (&o == &body || !o.parent()) return Pose{{0, 0, 0}, {1, 0, 0, 0}, chain_scale(body)};
  Pose up = pose_in(*o.parent(), body);
  return Pose{up.p + up.q * (up.s * o.local_position()), up.q * o.local_rotation(), up.s * o.local_scale()};
}

void mark(btCollisionObject& o, Actor& a) {
  o.setUserPointer(&a);
  o.setUserIndex2(kActorMark);
}

}  // namespace

btTransform part_local(const Collider& c, const engine::SceneObject& body, engine::Vec3 com) {
  Pose p = pose_in(c.object(), body);
  // The collider's centre is scaled and turned with its own object first; the centre of mass is
  // then subtracted because the body's Bullet frame has its origin there.
  return to_bt(p.p + p.q * (p.s * c.center) - com, p.q);
}

btTransform body_frame(engine::Vec3 position, engine::Quat rotation, engine::Vec3 com) {
  // The centre of mass is turned with the body but not scaled: part_local subtracts it unscaled
  // too, and the two must agree for shapes to land on their objects.
  return to_bt(position + rotation * com, rotation);
}

Actors::Actors(btDiscreteDynamicsWorld& world, const Settings& settings)
    : world_(world), settings_(settings) {}

Actors::~Actors() {
  // Colliders go first, while the bodies still exist: removing a static one runs wake_near, which
  // reads the bodies' Bullet objects.
  for (auto& e : colliders_) drop_own(*e);
  for (auto& a : bodies_) {
    remove(*a);
    // The component may outlive this object, so its pointer to the Bullet body is cleared before
    // that body is freed.
    if (auto* rb = a->body.get()) rb->bt_ = nullptr;
  }
}

void Actors::enroll(RigidBody& b) {
  // A nonzero serial means already enrolled, so a repeated call does nothing. Bodies and colliders
  // draw from one counter that starts at 1.
  if (b.serial_) return;
  b.serial_ = ++next_serial_;
  has_new_ = true;
  auto a = std::make_unique<Actor>();
  a->kind = ActorKind::body;
  a->body = &b;
  bodies_.push_back(std::move(a));
}

void Actors::enroll(Collider& c) {
  if (c.serial_) return;
  c.serial_ = ++next_serial_;
  has_new_ = true;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->serial = c.serial_;
  colliders_.push_back(std::move(e));
}

// Climbs from the object itself towards the root and returns the first active body met, so the
// nearest one wins. An inactive body is not in owners_ and is passed over, which can hand its
// colliders to a body further up. The binary search needs owners_ sorted by object.
Actor* Actors::owner_of(const engine::SceneObject& o) const {
  if (owners_.empty()) return nullptr;
  for (const engine::SceneObject* p = &o; p; p = p->parent()) {
    auto it =
        std::lower_bound(owners_.begin(), owners_.end(), p,
                         [](const auto& entry, const engine::SceneObject* key) { return entry.first < key; });
    if (it != owners_.end() && it->first == p) return it->second;
  }
  return nullptr;
}

// Compares the chain link by link and rewrites it from the first difference on. If the second of
// three links changed, the list is cut to one link and two are pushed. A new entry has an empty
// chain, so it counts as changed.
bool Actors::refresh_chain(ColliderEntry& e) {
  std::size_t i = 0;
  bool same = true;
  for (const engine::SceneObject* o = &e.collider->object(); o; o = o->parent(), ++i) {
    ColliderEntry::Link now{o, o->local_position(), o->local_rotation(), o->local_scale(), o->active_self()};
    if (same && (i >= e.chain.size() || !(e.chain[i] == now))) {
      same = false;
      e.chain.resize(i);
    }
    if (!same) e.chain.push_back(now);
  }
  // Catches a chain that got shorter: with three links stored and two matching ones found, same is
  // still true but i is 2, so the list is cut and the change reported.
  if (same && i == e.chain.size()) return true;
  e.chain.resize(i);
  e.scale = engine::Vec3(1);
  e.chain_active = true;
  for (const auto& link : e.chain) {
    e.scale *= link.scale;
    e.chain_active = e.chain_active && link.active;
  }
  return false;
}

void Actors::sync(std::vector<TriggerEvent>& events) {
  has_new_ = false;
  owners_.clear();
  for (auto& a : bodies_) {
    a->wanted.clear();
    RigidBody* rb = a->body.get();
    a->active = rb && rb->is_active_and_enabled();
    if (a->active) owners_.emplace_back(&rb->object(), a.get());
  }
  std::sort(owners_.begin(), owners_.end());
  // A new version makes place look up owners again even for colliders whose own chain is
  // unchanged, as when a body above them is disabled. It starts at 1 and an entry's owners_seen at
  // 0, so a new entry does its lookup.
  if (owners_ != last_owners_) {
    ++owners_version_;
    last_owners_ = owners_;
  }
  for (auto& e : colliders_) place(*e, events);
  // Settling waits until all colliders are placed, since place fills the wanted lists. Riders come
  // after it because settling can change a body's transform and centre of mass.
  for (auto& a : bodies_) settle(*a);
  for (auto& e : colliders_)
    if (e->place == Place::trigger && e->body) place_rider(*e);
  std::erase_if(colliders_, [](const std::unique_ptr<ColliderEntry>& e) { return !e->collider; });
  std::erase_if(bodies_, [this](const std::unique_ptr<Actor>& a) {
    if (a->body) return false;
    // settle has already taken an actor with no component out of the world, so this returns at
    // once and wake_near does not walk bodies_ while it is being compacted.
    remove(*a);
    return true;
  });
}

// --- colliders ------------------------------------------------------------------------------

void Actors::place(ColliderEntry& e, std::vector<TriggerEvent>& events) {
  // Works out where the collider belongs now, closes what it is leaving, then builds or drops its
  // own actor. The tests run in order: a mesh without triangles gets no place even as a trigger,
  // and a trigger stays a trigger under a body, where a solid mesh would be refused.
  Collider* c = e.collider.get();
  bool gone = !c || c->being_destroyed() || c->object().being_destroyed();
  bool same_chain = !gone && refresh_chain(e);
  Place want = Place::none;
  Actor* owner = nullptr;
  if (!gone && c->enabled() && e.chain_active) {
    // The cached owner holds while neither the chain nor the list of active bodies has changed;
    // otherwise the pointer might name the wrong actor.
    if (!same_chain || e.owners_seen != owners_version_) {
      e.owner = owner_of(c->object());
      e.owners_seen = owners_version_;
    }
    owner = e.owner;
    bool mesh = c->shape() == Collider::Shape::mesh;
    if (mesh && static_cast<MeshCollider*>(c)->triangle_count() == 0) {
      if (!e.warned) report("MeshCollider", c->object(), "has no triangles; it collides with nothing");
      e.warned = true;
    } else if (c->isTrigger) {
      want = Place::trigger;
    } else if (!owner) {
      want = Place::fixed;
    } else if (mesh) {
      if (!e.warned) report("MeshCollider", c->object(), "is under a RigidBody; only static meshes collide");
      e.warned = true;
    } else {
      want = Place::part;
    }
    // Reset here and not when the collider is disabled, so switching an unusable mesh off and on
    // does not repeat its warning.
    if (want != Place::none) e.warned = false;
  }
  if (e.place == Place::trigger && want != Place::trigger) close_trigger(e, gone, events);
  // Runs just for colliders that drop out altogether. One that turns from a body's part into a
  // static keeps its entries in the triggers' lists, and no exit is sent here.
  if (e.place != Place::none && want == Place::none) leave(e, gone, events);
  if (want == Place::fixed || want == Place::trigger)
    own(e, want, owner, same_chain);
  else
    drop_own(e);
  e.place = want;
  e.body = want == Place::part || want == Place::trigger ? owner : nullptr;
  if (want == Place::part) owner->wanted.push_back(&e);
}

void Actors::close_trigger(ColliderEntry& e, bool gone, std::vector<TriggerEvent>& events) {
  // A destroyed trigger sends no exits, but its list is emptied all the same.
  if (!gone)
    for (auto& in : e.inside) events.push_back({false, e.collider, in.collider});
  e.inside.clear();
}

void Actors::leave(ColliderEntry& e, bool gone, std::vector<TriggerEvent>& events) {
  for (auto& t : colliders_) {
    // Matched by serial rather than by reference, because the reference may already be empty when
    // the collider is gone.
    auto it = std::find_if(t->inside.begin(), t->inside.end(),
                           [&](const Inside& in) { return in.serial == e.serial; });
    if (it == t->inside.end()) continue;
    t->inside.erase(it);
    if (!gone) events.push_back({false, t->collider, e.collider});
  }
}

void Actors::own(ColliderEntry& e, Place want, Actor* owner, bool same_chain) {
  Collider& c = *e.collider;
  ActorKind kind = want == Place::fixed ? ActorKind::fixed : ActorKind::trigger;
  ShapeDesc d = describe(c, e.scale);
  // A scale change shows up in the description and so forces a new shape, while a mere move does
  // not. An existing own actor has exactly one leaf, so leaves[0] is there to compare.
  bool rebuilt = !e.own || e.own->kind != kind || !(e.own->leaves[0].desc == d);
  if (rebuilt) {
    drop_own(e);
    auto a = std::make_unique<Actor>();
    a->kind = kind;
    Leaf leaf;
    leaf.serial = e.serial;
    leaf.collider = e.collider;
    leaf.desc = d;
    leaf.built = build_shape(d, c);
    leaf.built->shape->setUserIndex(0);
    // The shape lives on the heap, so this pointer stays good when the leaf is moved into the
    // vector. The same holds for the Actor address stored by mark when the unique_ptr moves into
    // the entry.
    btCollisionShape* shape = leaf.built->shape.get();
    a->leaves.push_back(std::move(leaf));
    if (kind == ActorKind::fixed) {
      // A mass of 0 is what makes a Bullet rigid body static.
      a->object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape));
    } else {
      a->object = std::make_unique<btCollisionObject>();
      a->object->setCollisionShape(shape);
      a->object->setCollisionFlags(a->object->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Contact tests skip pairs that are both asleep, and a car parked inside would be.
      a->object->forceActivationState(DISABLE_DEACTIVATION);
    }
    mark(*a->object, *a);
    e.own = std::move(a);
  }
  Actor& a = *e.own;
  // A trigger whose body was just disabled still has its last riding pose. Its chain and centre
  // may be unchanged, so having ridden must itself force a new placement.
  bool rode = a.rides != nullptr;
  a.rides = kind == ActorKind::trigger ? owner : nullptr;
  if (a.rides) return;  // placed after the bodies
  // Nothing that places it changed: most of a scene's colliders, most of the time.
  if (!rebuilt && !rode && same_chain && a.in_world && c.center == e.placed_center) return;
  const engine::SceneObject& o = c.object();
  engine::Vec3 p = o.position();
  engine::Quat q = o.rotation();
  // An actor already in the world keeps its last good transform. A new one stays outside, and as
  // in_world is still false the next sync tries again.
  if (!finite(p) || !finite(q)) {
    if (!a.bad_pose_reported)
      report("collider", o, "has a position or rotation that is not finite; left where it was");
    a.bad_pose_reported = true;
    return;
  }
  a.bad_pose_reported = false;
  e.placed_center = c.center;
  // The centre is scaled, then turned: with scale 2 and centre (0, 1, 0) the shape sits 2 units
  // along the object's own y axis.
  btTransform t = to_bt(p + q * (e.scale * c.center), q);
  if (a.in_world && !(t == a.object->getWorldTransform())) {
    // Waking comes before the move, because it searches around the old transform for bodies that
    // were resting there. Triggers hold nothing up and skip it.
    if (kind == ActorKind::fixed) wake_near(*a.object);
    a.object->setWorldTransform(t);
    world_.updateSingleAabb(a.object.get());
  } else if (!a.in_world) {
    a.object->setWorldTransform(t);
    join(a);
  }
}

void Actors::place_rider(ColliderEntry& e) {
  Actor& a = *e.own;
  const Actor& body = *a.rides;
  if (!body.body || !e.collider) return;
  // Needs the body settled first: body.com must be the centre its current frame was built with, or
  // the trigger would be off by the difference.
  a.object->setWorldTransform(body.rigid()->getWorldTransform() *
                              part_local(*e.collider, body.body->object(), body.com));
  if (a.in_world)
    world_.updateSingleAabb(a.object.get());
  else
    join(a);
}

void Actors::drop_own(ColliderEntry& e) {
  if (!e.own) return;
  remove(*e.own);
  e.own.reset();
}

void Actors::join(Actor& a) {
  if (a.in_world) return;
  if (a.kind == ActorKind::trigger) {
    // No broadphase pairs (contacts are tested per trigger after each step) and no ray hits
    // unless a ray asks for triggers.
    world_.addCollisionObject(a.object.get(), btBroadphaseProxy::SensorTrigger, 0);
  } else {
    world_.addRigidBody(a.rigid());
  }
  a.in_world = true;
}

void Actors::wake_near(const btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // The box is grown on all sides so that a body resting with a small gap is still found. With a
  // top at 1.00 and a body whose box starts at 1.03, the grown top of 1.05 overlaps it.
  btVector3 slack(0.05f, 0.05f, 0.05f);
  lo -= slack;
  hi += slack;
  for (auto& b : bodies_) {
    if (!b->in_world || b->kinematic || b->object.get() == &o) continue;
    btRigidBody& body = *b->rigid();
    if (body.isActive()) continue;
    btVector3 blo, bhi;
    body.getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) body.activate(true);
  }
}

void Actors::remove(Actor& a) {
  // Makes repeated calls harmless, which settle relies on when it removes an inactive body at each
  // sync.
  if (!a.in_world) return;
  // Bullet leaves a sleeping body asleep when what held it up goes away.
  if (a.kind != ActorKind::trigger) wake_near(*a.object);
  if (a.kind == ActorKind::trigger)
    world_.removeCollisionObject(a.object.get());
  else
    world_.removeRigidBody(a.rigid());
  a.in_world = false;
}

// --- bodies ---------------------------------------------------------------------------------

namespace {

// Fields set out of range fall back into it, with a report naming the object.
void clamp_fields(RigidBody& rb) {
  // The results are written back to the component, so the later comparisons in settle see the
  // values in range. The lower bound on mass keeps it off 0, which Bullet would take as static.
  const engine::SceneObject& o = rb.object();
  rb.mass = clamp_value(rb.mass, 0.001f, 1e6f, 1, "RigidBody.mass", o);
  rb.drag = clamp_value(rb.drag, 0, 1e4f, 0, "RigidBody.drag", o);
  rb.angularDrag = clamp_value(rb.angularDrag, 0, 1e4f, 0.05f, "RigidBody.angularDrag", o);
  rb.centerOfMass = clamp_each(rb.centerOfMass, -1000, 1000, 0, "RigidBody.centerOfMass", o);
}

void stop(btRigidBody& body) {
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
}

// A new body, or one that became or stopped being kinematic, starts at rest; a kinematic one
// never sleeps.
void restart_motion(btRigidBody& body, bool kinematic) {
  stop(body);
  // Bullet derives a kinematic body's velocity from the step between this transform and the
  // current one, so an old value would read as movement.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced because the plain setter does not leave DISABLE_DEACTIVATION, the state a kinematic
    // body was in.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
}

// The frame sits on the centre of mass; moving the centre must not move the object.
void follow_centre_of_mass(Actor& a, const RigidBody& rb) {
  if (rb.centerOfMass == a.com) return;
  btRigidBody& body = *a.rigid();
  // Shifts the frame along the body's own axes. If the centre goes from 0 to (0, -0.5, 0), the
  // frame drops by 0.5 while part_local raises the shapes by 0.5 within it, so they stay put in
  // the world.
  btTransform t =
      body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(rb.centerOfMass - a.com));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  a.com = rb.centerOfMass;
}

void follow_drag(Actor& a, const RigidBody& rb) {
  // The stored drags start at -1, outside the clamped range, so a new body gets its damping set. A
  // drag of 0.5 gives a damping of about 0.393, leaving 0.607 of the speed after one second.
  if (rb.drag == a.drag && rb.angularDrag == a.angular_drag) return;
  // Bullet keeps (1 - damping)^seconds of the velocity; drag is the continuous rate.
  a.rigid()->setDamping(1 - std::exp(-rb.drag), 1 - std::exp(-rb.angularDrag));
  a.drag = rb.drag;
  a.angular_drag = rb.angularDrag;
}

// True when the body's use of gravity changed (or it is new): its gravity is then set again.
bool follow_gravity_flag(Actor& a, const RigidBody& rb, bool fresh) {
  const bool changed = rb.useGravity != a.gravity;
  a.gravity = rb.useGravity;
  // The flag stops Bullet from giving the body the world's gravity when it is added. A new body
  // needs it set even if useGravity matches the default.
  if (changed || fresh) {
    btRigidBody& body = *a.rigid();
    int flags = body.getFlags();
    body.setFlags(a.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  }
  return changed;
}

// A body entering the simulation starts from its object's pose; false while that pose is not
// finite (reported once), and the body waits outside.
bool place_from_object(Actor& a, const engine::SceneObject& o, bool fresh) {
  if (!finite(o.position()) || !finite(o.rotation())) {
    if (!a.bad_pose_reported)
      report("RigidBody", o,
             "has a position or rotation that is not finite; it waits outside the simulation");
    a.bad_pose_reported = true;
    return false;
  }
  a.bad_pose_reported = false;
  btRigidBody& body = *a.rigid();
  btTransform t = body_frame(o.position(), o.rotation(), a.com);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  // A fresh body may just have been handed its pending velocities, which must survive; a returning
  // one drops whatever speed it had when it left.
  if (!fresh) stop(body);
  a.seen_position = o.position();
  a.seen_rotation = o.rotation();
  a.placed = true;
  return true;
}

}  // namespace

// Velocities and impulses given to a body before it was a dynamic one in the simulation take
// effect as it becomes one; others are spent.
void Actors::hand_over_pending_motion(Actor& a, RigidBody& rb, bool became_dynamic) {
  // set_mass must have run before this, as it updates a.kinematic and the mass the impulse is
  // divided by: an impulse of 10 on a mass of 2 adds 5 to the velocity.
  if (became_dynamic && !a.kinematic) {
    btRigidBody& body = *a.rigid();
    body.setLinearVelocity(to_bt(rb.pending_velocity_));
    body.setAngularVelocity(to_bt(rb.pending_angular_));
    body.applyCentralImpulse(to_bt(rb.pending_impulse_));
  }
  rb.pending_velocity_ = rb.pending_angular_ = rb.pending_impulse_ = engine::Vec3(0);
}

bool Actors::gather_shape(Actor& a, const RigidBody& rb, bool fresh) {
  // want_ is scratch space shared by all bodies, parallel to a.wanted. reshape has to use it
  // before the next body's settle refills it.
  want_.clear();
  for (ColliderEntry* e : a.wanted) {
    Collider& c = *e->collider;
    want_.push_back({e->serial, describe(c, e->scale), part_local(c, rb.object(), rb.centerOfMass)});
  }
  // The comparison is exact and in order, so any change in a local transform means a rebuild.
  bool same_shape = !fresh && want_.size() == a.leaves.size();
  for (std::size_t i = 0; same_shape && i < want_.size(); ++i)
    same_shape = want_[i].serial == a.leaves[i].serial && want_[i].desc == a.leaves[i].desc &&
                 want_[i].local == a.leaves[i].local;
  return same_shape;
}

void Actors::settle(Actor& a) {
  RigidBody* rb = a.body.get();
  if (!rb || !a.active) {
    // The Bullet object is kept for a later return; just its membership of the world ends.
    remove(a);
    // Back in the world it starts from its object, at rest, whatever happened meanwhile.
    a.placed = false;
    a.lost = false;
    if (rb) rb->lost_ = false;
    return;
  }
  clamp_fields(*rb);

  const bool fresh = !a.object;
  if (fresh) {
    // Starts with the empty shape because the real one is not built yet; reshape follows, since a
    // fresh body counts as having changed shape.
    a.object =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(rb->mass, nullptr, &a.empty));
    mark(*a.object, a);
    rb->bt_ = a.rigid();
  }
  const bool same_shape = gather_shape(a, *rb, fresh);
  const bool switch_kind = !fresh && rb->isKinematic != a.kinematic;
  // Bullet sorts a body into its collision groups when it is added, so a change of kind needs a
  // leave and a rejoin. placed stays true, so the body comes back where it was, not at its
  // object's pose.
  if (!same_shape || switch_kind) remove(a);

  // The order from here matters: the gathered locals assume the new centre of mass, the inertia is
  // computed from the reshaped compound, and pending impulses need the new mass.
  follow_centre_of_mass(a, *rb);
  if (!same_shape) reshape(a);
  if (!same_shape || switch_kind || fresh || rb->mass != a.mass) set_mass(a, *rb);
  if (switch_kind || fresh) restart_motion(*a.rigid(), rb->isKinematic);
  follow_drag(a, *rb);
  bool gravity_changed = follow_gravity_flag(a, *rb, fresh);
  hand_over_pending_motion(a, *rb, fresh || switch_kind);

  // A lost body stays out until it has been inactive for a sync, which clears the mark. One with a
  // bad pose returns early and is tried again at the next sync.
  if (!a.in_world && !a.lost) {
    if (!a.placed && !place_from_object(a, rb->object(), fresh)) return;
    join(a);
    // Adding a body can overwrite its gravity with the world's own, so it is set again after each
    // join.
    gravity_changed = true;
  }
  if (gravity_changed)
    a.rigid()->setGravity(a.gravity && !a.kinematic ? to_bt(settings_.gravity) : btVector3(0, 0, 0));
}

void Actors::reshape(Actor& a) {
  // Holds the previous shapes until the function ends, by which time the body points at its new
  // shape and the old compound is gone.
  std::vector<Leaf> old = std::move(a.leaves);
  a.leaves.clear();
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(want_.size()));
  for (std::size_t i = 0; i < want_.size(); ++i) {
    Leaf leaf;
    leaf.serial = want_[i].serial;
    leaf.desc = want_[i].desc;
    leaf.local = want_[i].local;
    // A shape that only moved within the body is kept: meshes and the like are not rebuilt.
    for (auto& o : old)
      if (o.built && o.serial == leaf.serial && o.desc == leaf.desc) leaf.built = std::move(o.built);
    ColliderEntry& e = *a.wanted[i];
    leaf.collider = e.collider;
    if (!leaf.built) leaf.built = build_shape(leaf.desc, *e.collider);
    // The index matches the compound's child index, as children and leaves are added in the same
    // order.
    leaf.built->shape->setUserIndex(static_cast<int>(i));
    compound->addChildShape(leaf.local, leaf.built->shape.get());
    a.leaves.push_back(std::move(leaf));
  }
  btRigidBody& body = *a.rigid();
  // The body is pointed at the other shape first, then the old compound is freed.
  if (a.leaves.empty()) {
    body.setCollisionShape(&a.empty);
    a.compound.reset();
  } else {
    body.setCollisionShape(compound.get());
    a.compound = std::move(compound);
  }
}

void Actors::set_mass(Actor& a, RigidBody& rb) {
  btRigidBody& body = *a.rigid();
  a.kinematic = rb.isKinematic;
  a.mass = rb.mass;
  int flags = body.getCollisionFlags();
  if (a.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass makes Bullet treat it as immovable and also sets its static flag; the positive
    // mass in the other branch clears that flag.
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // Without a compound the inertia is that of a solid ball, 0.4 * m * r * r: with r = 0.5 and a
    // mass of 10 that is 1 on each axis.
    if (a.compound)
      a.compound->calculateLocalInertia(a.mass, inertia);
    else
      inertia.setValue(0.1f * a.mass, 0.1f * a.mass, 0.1f * a.mass);  // a half-metre ball
    body.setMassProps(a.mass, inertia);
  }
  // Brings the world-space inertia up to date now, so an angular impulse before the next step does
  // not use the old one.
  body.updateInertiaTensor();
}

void Actors::gravity_changed() {
  // Kinematic bodies and those with gravity off keep their zero gravity.
  for (auto& a : bodies_)
    if (a->object && a->gravity && !a->kinematic) a->rigid()->setGravity(to_bt(settings_.gravity));
}

}  // namespace physics
