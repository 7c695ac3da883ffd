#pragma once
// Colliders give an object a shape in the simulation. One on an object under a RigidBody (the
// object itself or a parent) becomes part of that body's compound shape; one with no body above
// it is static. The object's scale applies to the shape. A trigger takes part in no collision:
// components on its object are told when other colliders enter and leave it.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace physics {

// What a wheel rolling on a collider rolls on: for how it sounds, not how it grips.
enum class Surface { paved, gravel, snow };

class Collider : public engine::Component {
  ENGINE_COMPONENT(Collider)
  enum class Shape { box, sphere, capsule, mesh };

  bool isTrigger = false;
  Surface surface = Surface::paved;
  engine::Vec3 center{0};  // offset of the shape in the object's local space (scaled with it)

  Shape shape() const { return shape_; }
  void on_enabled() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend class Actors;
  std::uint64_t serial_ = 0;  // enrolment order in the simulation; 0 until enrolled
  Shape shape_;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
  using Base = Collider;
  BoxCollider() : Collider(Shape::box) {}
  engine::Vec3 size{1};  // full edge lengths
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
  using Base = Collider;
  SphereCollider() : Collider(Shape::sphere) {}
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

// Along the object's y axis.
class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
  using Base = Collider;
  CapsuleCollider() : Collider(Shape::capsule) {}
  float radius = 0.5f;  // scaled by the larger of the x and z scale
  float height = 2;     // end to end, caps included; scaled by the y scale
};

}  // namespace physics
