#pragma once
// Bullet shapes made from colliders, and the description each was made from: the simulation
// compares descriptions every phase and rebuilds a shape only when its description changed.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/collider.h"

namespace engine {
class SceneObject;
}

namespace physics {

struct ShapeDesc {
  Collider::Shape shape = Collider::Shape::box;
  engine::Vec3 dims{0};   // box: half extents; sphere: radius, -, -; capsule: radius, cylinder length, -
  engine::Vec3 scale{1};  // meshes bake it into their vertices
  std::uint64_t mesh_version = 0;
  bool bad_scale = false;  // the object's scale was not finite; reported when the shape is built
  bool operator==(const ShapeDesc&) const = default;
};

// The object's scale in the world as the product of its own and its parents' local scales.
// Unlike lengths read from the world matrix it does not wobble in the last bit as parents turn,
// so a moving car's shapes compare equal from one phase to the next.
engine::Vec3 chain_scale(const engine::SceneObject& o);

// Absurd collider fields are repaired in place, with a log line each.
ShapeDesc describe(Collider& c, engine::Vec3 scale);

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  // A mesh's triangles, read by Bullet in place.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

// Null for a mesh without triangles.
std::unique_ptr<BuiltShape> build_shape(const ShapeDesc& d, const Collider& c);

}  // namespace physics
