#include "platform/physics/triggers.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace physics {

namespace {

// Collects the colliders whose shapes overlap one trigger's.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& self, const Actor* rides, std::vector<Inside>& found)
      : self_(self), rides_(rides), found_(found) {}

  // Who may count is settled before the narrow phase: a static trigger's box always reaches
  // the course's walls, and testing their triangles every step costs more than the race.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_collisionFilterGroup & btBroadphaseProxy::SensorTrigger) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Actor* a = o ? actor_of(*o) : nullptr;
    return counts(a);
  }

  bool counts(const Actor* a) const {
    if (!a || a->kind == ActorKind::trigger || a == rides_) return false;
    return rides_ || a->kind != ActorKind::fixed;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Points within Bullet's contact margin come too: only touching counts as inside.
    if (cp.getDistance() >= 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &self_ ? w1 : w0;
    const Actor* a = actor_of(*other->getCollisionObject());
    if (!counts(a)) return 0;
    // A compound child carries its index on its shape; the wrappers above it are Bullet's own.
    int child = -1;
    for (const btCollisionObjectWrapper* w = other; w && child < 0; w = w->m_parent)
      child = w->getCollisionShape()->getUserIndex();
    if (const Leaf* leaf = leaf_of(*a, child)) found_.push_back({leaf->serial, leaf->collider});
    return 0;
  }

  const btCollisionObject& self_;
  const Actor* rides_;
  std::vector<Inside>& found_;
};

}  // namespace

void Actors::detect_overlaps(std::vector<TriggerEvent>& events) {
  auto by_serial = [](const Inside& a, const Inside& b) { return a.serial < b.serial; };
  for (auto& ep : colliders_) {
    ColliderEntry& e = *ep;
    if (e.place != ColliderEntry::Place::trigger || !e.own || !e.own->in_world) continue;
    found_.clear();
    OverlapCollector collect(*e.own->object, e.own->rides, found_);
    world_.contactTest(e.own->object.get(), collect);
    std::sort(found_.begin(), found_.end(), by_serial);
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Inside& a, const Inside& b) { return a.serial == b.serial; }),
                 found_.end());
    // Both lists are by serial: one walk finds who left and who came.
    std::size_t i = 0, j = 0;
    while (i < e.inside.size() || j < found_.size()) {
      if (j == found_.size() || (i < e.inside.size() && e.inside[i].serial < found_[j].serial)) {
        events.push_back({false, e.collider, e.inside[i++].collider});
      } else if (i == e.inside.size() || found_[j].serial < e.inside[i].serial) {
        events.push_back({true, e.collider, found_[j++].collider});
      } else {
        ++i;
        ++j;
      }
    }
    e.inside.swap(found_);
  }
}

void deliver_trigger_events(std::vector<TriggerEvent>& events) {
  auto pending = std::move(events);
  events.clear();
  for (const TriggerEvent& ev : pending) {
    Collider* trigger = ev.trigger.get();
    if (!trigger) continue;
    engine::SceneObject& self = trigger->object();
    // Index loop: a callback may add components to the object.
    for (std::size_t k = 0; k < self.components().size(); ++k) {
      Collider* other = ev.other.get();
      if (!other || other->being_destroyed() || other->object().being_destroyed()) break;
      engine::Component* c = self.components()[k].get();
      if (!c->is_active_and_enabled()) continue;
      if (ev.enter)
        c->on_trigger_enter(other->object());
      else
        c->on_trigger_exit(other->object());
    }
  }
}

}  // namespace physics
