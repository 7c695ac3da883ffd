#pragma once
// A static triangle mesh: track surfaces, kerbs, walls. It collides from both sides and only at
// its surface (a body wholly inside a closed mesh touches nothing). Under a RigidBody it is left
// out of the body, with a log line: Bullet moves only convex shapes.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/collider.h"

namespace physics {

class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
  using Base = Collider;
  MeshCollider() : Collider(Shape::mesh) {}

  // Three indices per triangle, into `vertices` (in the object's local space). Triangles with an
  // index out of range or a non-finite corner are left out, with a log line.
  void set_mesh(std::vector<engine::Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<engine::Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangle_count() const { return static_cast<int>(indices_.size() / 3); }
  // Grows with every set_mesh, so that the simulation knows to rebuild the shape.
  std::uint64_t version() const { return version_; }

 private:
  std::vector<engine::Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t version_ = 0;
};

}  // namespace physics
