/*
 * Scans Bullet's contact manifolds for those between one body and a static object, and returns the
 * point with the largest applied impulse.
 */
#include "platform/physics/contacts.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/convert.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/simulation.h"

namespace physics {

std::optional<Touch> hardest_fixed_touch(Simulation& sim, RigidBody& body) {
  const btRigidBody* b = sim.bullet_body(body);
  if (!b || !b->isInWorld()) return std::nullopt;
  btDispatcher* dispatcher = sim.dynamics().getDispatcher();
  std::optional<Touch> best;
  for (int m = 0, n = dispatcher->getNumManifolds(); m < n; ++m) {
    const btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
    // A manifold may list the pair either way round, so the side is noted to pick the normal and
    // point that suit the body.
    const bool first = man->getBody0() == b;
    if (!first && man->getBody1() != b) continue;
    const btCollisionObject* other = first ? man->getBody1() : man->getBody0();
    if (!other->isStaticObject() || !other->hasContactResponse()) continue;
    for (int k = 0; k < man->getNumContacts(); ++k) {
      const btManifoldPoint& pt = man->getContactPoint(k);
      // A positive distance is a gap; up to 0.02 still counts if the contact pushed.
      if (pt.getDistance() > 0.02f || pt.getAppliedImpulse() <= 0) continue;
      // Ties keep the earlier point.
      if (best && pt.getAppliedImpulse() <= best->impulse) continue;
      // The manifold's normal points from body 1 to body 0.
      const btVector3 normal = first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      const btVector3 at = first ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
      // Taken relative to the centre of mass, so spin is included.
      const btVector3 v = b->getVelocityInLocalPoint(at - b->getCenterOfMassPosition());
      best = Touch{to_vec(at), to_vec(normal), pt.getAppliedImpulse(), to_vec(v)};
    }
  }
  return best;
}

}  // namespace physics
