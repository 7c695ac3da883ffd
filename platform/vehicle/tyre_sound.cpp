#include "platform/vehicle/tyre_sound.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"

namespace vehicle {

namespace {
// Blows softer than this change of speed, m/s, are the body settling against what it leans on.
constexpr float kFaintestKnock = 0.3f;
constexpr float kSlowestScrape = 0.5f;  // m/s
}  // namespace

void read_contacts(const btDispatcher& dispatcher, const btRigidBody& body, ContactReading& so_far) {
  const int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    const btPersistentManifold* pm = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(m);
    const bool first = pm->getBody0() == &body;
    if (!first && pm->getBody1() != &body) continue;
    const btCollisionObject* other = first ? pm->getBody1() : pm->getBody0();
    if (!other->hasContactResponse() || !body.hasContactResponse()) continue;  // a trigger
    const btRigidBody* other_body = btRigidBody::upcast(other);
    for (int k = 0; k < pm->getNumContacts(); ++k) {
      const btManifoldPoint& p = pm->getContactPoint(k);
      const float j = p.getAppliedImpulse();
      if (!(j > 0) || p.getDistance() > 0.02f) continue;
      so_far.impulse += j;
      if (other_body && other_body->getInvMass() > 0) {
        so_far.with_car = true;
        so_far.from_cars += j;
      }
      const btVector3& at = first ? p.m_positionWorldOnA : p.m_positionWorldOnB;
      // The speed of the body's point against the other's, less what goes into the contact.
      btVector3 v = body.getVelocityInLocalPoint(at - body.getCenterOfMassPosition());
      if (other_body) v -= other_body->getVelocityInLocalPoint(at - other_body->getCenterOfMassPosition());
      // The manifold's normal points from body 1 to body 0.
      const btVector3 normal = first ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      const btVector3 along = v - normal * v.dot(normal);
      if (!std::isfinite(along.length())) continue;
      so_far.scrape = std::max(so_far.scrape, along.length());
      if (j > so_far.hardest) {
        so_far.hardest = j;
        so_far.point = engine::Vec3(at.x(), at.y(), at.z());
        so_far.normal = engine::Vec3(normal.x(), normal.y(), normal.z());
        so_far.slide = engine::Vec3(along.x(), along.y(), along.z());
      }
    }
  }
}

void tune_skid_sound(audio::SoundSource& sound, const std::array<WheelState, 4>& wheels) {
  float across = 0, along = 0;
  for (const WheelState& w : wheels) {
    if (!w.grounded) continue;
    across = std::max(across, w.slip_across);
    along = std::max(along, w.slip_along);
  }
  sound.slip = std::isfinite(across) ? across : 0.0f;
  sound.skid = std::isfinite(along) ? along : 0.0f;
}

bool tune_ground_sound(audio::SoundSource& sound, float speed_ms, const std::array<int, 4>& surfaces) {
  int count[3] = {0, 0, 0};
  for (int s : surfaces)
    if (s >= 0 && s < 3) ++count[s];
  // Gravel or snow under any wheel is heard: the road's hum is the engine's and the tyres'.
  int surface = 0;
  if (count[1] + count[2] > 0) surface = count[2] > count[1] ? 2 : 1;
  const float speed = std::isfinite(speed_ms) ? std::fabs(speed_ms) : 0.0f;
  sound.surface = surface;
  // Fewer wheels off the road, less of its sound.
  sound.rolling = speed * static_cast<float>(count[1] + count[2]) / 4.0f;
  return surface != 0 && speed > 1.5f;
}

bool tune_impact_sound(audio::SoundSource& sound, const ContactReading& contact, float mass) {
  auto blow = [&](float impulse) {
    const float k = mass > 0 && std::isfinite(impulse) ? impulse / mass : 0.0f;
    return k >= kFaintestKnock ? k : 0.0f;
  };
  // Walls and the ground knock; other cars bump.
  const float cars = std::clamp(contact.from_cars, 0.0f, contact.impulse);
  sound.impulse = blow(contact.impulse - cars);
  sound.bump = blow(cars);
  const bool touching = contact.impulse > 0;
  sound.scrape = touching && contact.scrape >= kSlowestScrape ? contact.scrape : 0.0f;
  return sound.impulse > 0 || sound.bump > 0 || sound.scrape > 0;
}

}  // namespace vehicle
