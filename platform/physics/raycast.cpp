/*
 * Casts a ray through the Bullet world and reports the closest collider that game code would still
 * count as present. The ray is checked, clamped and normalised first, then Bullet walks the world
 * with a callback that filters twice: whole actors before their shapes are tested, then single
 * colliders as hits arrive. The callback remembers the leaf and actor of the closest accepted hit,
 * from which the result is filled in.
 */
#include "platform/physics/raycast.h"

#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"
#include "platform/physics/actors.h"
#include "platform/physics/convert.h"
#include "platform/physics/sanitize.h"
#include "platform/physics/simulation.h"

namespace physics {

namespace {

// Counts an object as under itself; a null start gives false.
bool under(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RayOptions& options)
      : ClosestRayResultCallback(from, to), options_(options) {}

  // Rejects a whole actor before its shapes are tested. For a body only the body's own object is
  // known here, so ignored child colliders are left to addSingleResult.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = actor_of(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Objects the vehicle package added itself stand for no collider.
    if (!a) return false;
    if (a->kind == ActorKind::trigger && !options_.hit_triggers) return false;
    const engine::SceneObject* o = actor_object(*a);
    return o && !(options_.ignore && under(o, options_.ignore));
  }

  // Returning the unchanged fraction discards a hit without shortening the ray, so a collider
  // behind the rejected one can still be found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // Compound children are reported by index in m_triangleIndex.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const Actor* a = actor_of(*r.m_collisionObject);
    const Leaf* leaf = a ? leaf_of(*a, child) : nullptr;
    // Disabled or deactivated since the last phase: gone for game code already.
    if (!leaf || !leaf->collider || !leaf->collider->is_active_and_enabled()) return m_closestHitFraction;
    // One collider of a body can sit under the ignored object while the body is above it.
    if (options_.ignore && under(&leaf->collider->object(), options_.ignore)) return m_closestHitFraction;
    leaf_ = leaf;
    actor_ = a;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }

  const RayOptions& options_;
  const Leaf* leaf_ = nullptr;
  const Actor* actor_ = nullptr;
};

}  // namespace

std::optional<RayHit> Simulation::raycast(engine::Vec3 from, engine::Vec3 direction, float max_distance,
                                          const RayOptions& options) {
  float len = glm::length(direction);
  // Written as !(len > 0) so that a zero or NaN length both fail. An infinite max_distance passes
  // and is made finite by the clamp below.
  if (!finite(from) || !finite(direction) || !(len > 0) || !std::isfinite(len) || std::isnan(max_distance) ||
      max_distance < 0) {
    engine::log_warning("raycast from " + format_vector(from) + " along " + format_vector(direction) +
                            " for " + format_number(max_distance) + " is not a ray; no hit",
                        "physics");
    return std::nullopt;
  }
  // Nothing lies beyond the far corner of the world.
  max_distance = std::min(max_distance, 4 * settings().world_extent);
  engine::Vec3 dir = direction / len;
  engine::Vec3 to = from + dir * max_distance;
  sync_new();
  RayCallback cb(to_bt(from), to_bt(to), options);
  dynamics().rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
  if (!cb.hasHit() || !cb.leaf_) return std::nullopt;
  RayHit hit;
  // The fraction runs from 0 to 1 along the clamped ray: 0.25 of a 40 unit ray is a distance of
  // 10.
  hit.distance = cb.m_closestHitFraction * max_distance;
  hit.point = from + dir * hit.distance;
  engine::Vec3 n = to_vec(cb.m_hitNormalWorld);
  float nl = glm::length(n);
  // A normal of zero length cannot be normalised, so the reversed ray direction stands in.
  n = nl > 0 ? n / nl : -dir;
  // Turned to face the ray's start, so a surface struck from behind still reports a normal towards
  // the caller.
  hit.normal = glm::dot(n, dir) > 0 ? -n : n;
  hit.collider = cb.leaf_->collider.get();
  hit.object = &hit.collider->object();
  // A trigger is its own actor, so its body is the one it rides on; with none, hit.body stays
  // null, as for static colliders.
  const Actor* owner = cb.actor_->kind == ActorKind::trigger ? cb.actor_->rides : cb.actor_;
  hit.body = owner && owner->kind == ActorKind::body ? owner->body.get() : nullptr;
  return hit;
}

std::optional<RayHit> raycast(engine::World& world, engine::Vec3 from, engine::Vec3 direction,
                              float max_distance, const RayOptions& options) {
  return world.service<Simulation>().raycast(from, direction, max_distance, options);
}

}  // namespace physics
