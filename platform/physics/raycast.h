#pragma once
// Ray queries against the simulated world: wheels finding the road, cameras finding walls.
// They see the world as of the last fixed step, plus colliders added since; colliders disabled,
// deactivated or destroyed since are passed through. Moves since show from the next phase.
#include <optional>

#include "platform/engine/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace physics {

class Collider;
class RigidBody;

struct RayHit {
  engine::Vec3 point{0};
  engine::Vec3 normal{0};                 // unit length, facing the ray
  float distance = 0;                     // from the ray's start
  engine::SceneObject* object = nullptr;  // the object of the collider hit
  Collider* collider = nullptr;
  RigidBody* body = nullptr;  // the body the collider belongs to; null for a static collider
};

struct RayOptions {
  bool hit_triggers = false;
  // Colliders on this object and below it are passed through (a car casting from inside itself).
  const engine::SceneObject* ignore = nullptr;
};

// The closest hit within `max_distance` along `direction` (any length but zero); none for a
// miss or a ray that is not finite.
std::optional<RayHit> raycast(engine::World& world, engine::Vec3 from, engine::Vec3 direction,
                              float max_distance, const RayOptions& options = {});

}  // namespace physics
