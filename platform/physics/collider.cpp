/*
 * Enrols a collider with its world's simulation when it is enabled and names the shape fields for
 * reflection; later field changes are not announced from here, as the sync finds them by
 * comparing.
 */
#include "platform/physics/collider.h"

#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/physics/simulation.h"

namespace physics {

void Collider::on_enabled() {
  world().service<Simulation>().enroll(*this);
}

ENGINE_REFLECT(Collider) {
  t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

ENGINE_REFLECT(BoxCollider) {
  t.field("size", &BoxCollider::size);
}

ENGINE_REFLECT(SphereCollider) {
  t.field("radius", &SphereCollider::radius);
}

ENGINE_REFLECT(CapsuleCollider) {
  t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

}  // namespace physics
