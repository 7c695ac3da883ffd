#pragma once
// The Bullet objects standing for a world's physics components, and what each was built from.
// Components are only ever read here, once a phase: whatever game code or the console changed
// since (fields, enabled flags, activation, the hierarchy, destruction) is found by comparing,
// so nothing a component does can leave Bullet holding something stale.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/settings.h"
#include "platform/physics/shapes.h"

namespace engine {
class SceneObject;
}

namespace physics {

enum class ActorKind { body, fixed, trigger };

// One shape of an actor and where it sits in the actor's frame.
struct Leaf {
  std::uint64_t serial = 0;  // the collider's
  engine::Ref<Collider> collider;
  ShapeDesc desc;
  btTransform local = btTransform::getIdentity();
  std::unique_ptr<BuiltShape> built;
};

struct ColliderEntry;

// One collision object in the Bullet world: a rigid body with all its colliders, a static
// collider, or a trigger.
struct Actor {
  ActorKind kind = ActorKind::fixed;
  std::vector<Leaf> leaves;  // a body's compound children, in collider order; one otherwise
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;                         // the shape of a body without colliders
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody, except for triggers
  bool in_world = false;

  // Bodies.
  engine::Ref<RigidBody> body;
  bool active = false;                 // should be in the world this phase
  std::vector<ColliderEntry*> wanted;  // its colliders this phase
  bool kinematic = false;
  bool gravity = true;
  float mass = 0, drag = -1, angular_drag = -1;
  engine::Vec3 com{0};
  bool placed = false;  // took its transform from its object since it last joined the world
  engine::Vec3 seen_position{0};
  engine::Quat seen_rotation{1, 0, 0, 0};
  btTransform kin_from, kin_to;
  bool kin_moving = false;
  bool lost = false;
  bool bad_pose_reported = false;

  // Triggers riding on a body.
  Actor* rides = nullptr;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

// Colliders inside a trigger.
struct Inside {
  std::uint64_t serial = 0;
  engine::Ref<Collider> collider;
};

struct ColliderEntry {
  enum class Place { none, part, fixed, trigger };
  engine::Ref<Collider> collider;
  std::uint64_t serial = 0;
  Place place = Place::none;

  // The collider's object and its parents as last seen. While none of them changed, neither
  // did the collider's activation, scale, place in the world or body.
  struct Link {
    const engine::SceneObject* object;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale;
    bool active;
    bool operator==(const Link&) const = default;
  };
  std::vector<Link> chain;
  engine::Vec3 scale{1};  // the product of the chain's
  bool chain_active = false;
  Actor* owner = nullptr;  // the body above, as of owners_seen
  std::uint64_t owners_seen = 0;
  engine::Vec3 placed_center{0};  // static ones: the centre their transform was made with

  Actor* body = nullptr;       // part: the body holding it; trigger: the body it rides on, if any
  std::unique_ptr<Actor> own;  // fixed and trigger
  std::vector<Inside> inside;  // trigger: overlapping colliders, by serial
  bool warned = false;         // about a mesh it cannot use; again only once it was usable
};

struct TriggerEvent {
  bool enter = true;
  engine::Ref<Collider> trigger;
  engine::Ref<Collider> other;
};

// Marks the collision objects this package made, so that ones the vehicle package adds to the
// same world are told apart.
constexpr int kActorMark = 0x70687973;
const Actor* actor_of(const btCollisionObject& o);
// The leaf a compound child index (or -1) stands for.
const Leaf* leaf_of(const Actor& a, int child);
// The object an actor belongs to: the body's, or the collider's.
const engine::SceneObject* actor_object(const Actor& a);

class Actors {
 public:
  Actors(btDiscreteDynamicsWorld& world, const Settings& settings);
  ~Actors();
  Actors(const Actors&) = delete;
  Actors& operator=(const Actors&) = delete;

  void enroll(RigidBody& b);
  void enroll(Collider& c);
  btRigidBody* bullet_body(const RigidBody& b) const { return b.bt_; }
  // Components enrolled since the last sync.
  bool has_new() const { return has_new_; }

  // Brings Bullet in line with the components. Colliders that left triggers (disabled or
  // deactivated) add their exits to `events`.
  void sync(std::vector<TriggerEvent>& events);

  // Around the fixed steps of one phase (motion.cpp).
  void before_steps(int steps);        // kinematic targets, teleports
  void before_step(int k, int steps);  // kinematic poses within the frame, the frame's forces
  void after_step(std::vector<engine::Ref<RigidBody>>& lost);
  void after_steps();  // dynamic bodies back to their objects
  void gravity_changed();

  // Triggers (triggers.cpp): overlaps after a step, compared with those after the last.
  void detect_overlaps(std::vector<TriggerEvent>& events);

 private:
  void place(ColliderEntry& e, std::vector<TriggerEvent>& events);
  void own(ColliderEntry& e, ColliderEntry::Place want, Actor* owner, bool same_chain);
  void drop_own(ColliderEntry& e);
  void close_trigger(ColliderEntry& e, bool gone, std::vector<TriggerEvent>& events);
  void leave(ColliderEntry& e, bool gone, std::vector<TriggerEvent>& events);
  void settle(Actor& a);
  // Lists the shapes the body's colliders want (want_, which reshape builds from); true when
  // they are the shapes it has.
  bool gather_shape(Actor& a, const RigidBody& rb, bool fresh);
  void hand_over_pending_motion(Actor& a, RigidBody& rb, bool became_dynamic);
  void reshape(Actor& a);
  void set_mass(Actor& a, RigidBody& rb);
  void join(Actor& a);
  void remove(Actor& a);
  // Wakes sleeping bodies that may rest on `o`, before it moves or goes.
  void wake_near(const btCollisionObject& o);
  void place_rider(ColliderEntry& e);
  Actor* owner_of(const engine::SceneObject& o) const;
  // Re-reads the chain; false when anything in it changed.
  bool refresh_chain(ColliderEntry& e);

  btDiscreteDynamicsWorld& world_;
  const Settings& settings_;
  std::uint64_t next_serial_ = 0;
  bool has_new_ = false;
  std::vector<std::unique_ptr<Actor>> bodies_;  // enrolment order
  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  // This phase's active bodies by object, sorted; the version changes whenever they do.
  std::vector<std::pair<const engine::SceneObject*, Actor*>> owners_, last_owners_;
  std::uint64_t owners_version_ = 1;
  struct Want {
    std::uint64_t serial;
    ShapeDesc desc;
    btTransform local;
  };
  std::vector<Want> want_;
  std::vector<Inside> found_;
  std::vector<std::pair<int, Actor*>> writing_;  // bodies to write back, by depth
};

// Where a collider's shape sits relative to its body's frame (the body's object, moved to the
// centre of mass), from local transforms only: it stays bit-identical while the body moves.
btTransform part_local(const Collider& c, const engine::SceneObject& body, engine::Vec3 com);
// A body's Bullet frame for its object's pose.
btTransform body_frame(engine::Vec3 position, engine::Quat rotation, engine::Vec3 com);

}  // namespace physics
