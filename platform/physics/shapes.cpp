/*
 * Turns a collider and its scale into a small description, and a description into a Bullet shape.
 * describe() does the cheap part: it repairs fields, applies the scale and bounds the sizes,
 * without reading a mesh's triangles. build_shape() does the costly part and allocates the Bullet
 * objects. It casts the collider by the description's shape, so the two must belong together.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sanitize.h"

namespace physics {

namespace {
// Sizes a designer could mean: a millimetre to a hundred kilometres.
constexpr float kMinSize = 0.001f;
constexpr float kMaxSize = 100000;
// The largest finite float, so a range check against it fails only for NaN and the infinities.
constexpr float kInf = std::numeric_limits<float>::max();

// Bounds are halved because half extents and radii pass through here. A zero scale ends at the
// lower bound, an overflowed product at the upper.
float fit(float v) {
  return std::clamp(v, kMinSize / 2, kMaxSize / 2);
}

// Checked here first: the repairs are out of line and nearly never needed, but every collider
// is described every phase.
bool in(float v, float lo, float hi) {
  return v >= lo && v <= hi;
}  // false for NaN
bool in(const engine::Vec3& v, float lo, float hi) {
  return in(v.x, lo, hi) && in(v.y, lo, hi) && in(v.z, lo, hi);
}

}  // namespace

// Multiplies axis by axis and ignores rotation: (1, 3, 1) under a parent of (2, 1, 1) gives (2, 3,
// 1).
engine::Vec3 chain_scale(const engine::SceneObject& o) {
  engine::Vec3 s = o.local_scale();
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) s *= p->local_scale();
  return s;
}

ShapeDesc describe(Collider& c, engine::Vec3 scale) {
  ShapeDesc d;
  d.shape = c.shape();
  // Only the broken axes are replaced below: (NaN, 2, 3) becomes (1, 2, 3).
  d.bad_scale = !in(scale, -kInf, kInf);
  if (d.bad_scale)
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(scale[i])) scale[i] = 1;
  // Without this a mirrored axis would give a negative half extent, which fit() would squeeze to
  // the minimum.
  scale = glm::abs(scale);
  const engine::SceneObject& o = c.object();
  // The repaired value is stored in the collider, so the next phase finds it in range and does not
  // log again.
  if (!in(c.center, -kMaxSize, kMaxSize))
    c.center = clamp_each(c.center, -kMaxSize, kMaxSize, 0, "Collider.center", o);
  switch (c.shape()) {
    case Collider::Shape::box: {
      auto& b = static_cast<BoxCollider&>(c);
      if (!in(b.size, kMinSize, kMaxSize))
        b.size = clamp_each(b.size, kMinSize, kMaxSize, 1, "BoxCollider.size", o);
      engine::Vec3 h = 0.5f * b.size * scale;
      d.dims = engine::Vec3(fit(h.x), fit(h.y), fit(h.z));
      break;
    }
    case Collider::Shape::sphere: {
      auto& s = static_cast<SphereCollider&>(c);
      if (!in(s.radius, kMinSize / 2, kMaxSize / 2))
        s.radius = clamp_value(s.radius, kMinSize / 2, kMaxSize / 2, 0.5f, "SphereCollider.radius", o);
      // A sphere cannot stretch, so the largest axis decides.
      d.dims.x = fit(s.radius * std::max({scale.x, scale.y, scale.z}));
      break;
    }
    case Collider::Shape::capsule: {
      auto& k = static_cast<CapsuleCollider&>(c);
      if (!in(k.radius, kMinSize / 2, kMaxSize / 2))
        k.radius = clamp_value(k.radius, kMinSize / 2, kMaxSize / 2, 0.5f, "CapsuleCollider.radius", o);
      if (!in(k.height, 0, kMaxSize))
        k.height = clamp_value(k.height, 0, kMaxSize, 2, "CapsuleCollider.height", o);
      float r = fit(k.radius * std::max(scale.x, scale.z));
      // The height includes both caps: height 2 and radius 0.5 leave a cylinder of 1. When the
      // caps use up the whole height, 0 remains and the capsule is a ball.
      d.dims = engine::Vec3(r, std::max(0.0f, k.height * scale.y - 2 * r), 0);
      break;
    }
    case Collider::Shape::mesh:
      d.scale = scale;
      // Stands in for the triangles when descriptions are compared.
      d.mesh_version = static_cast<MeshCollider&>(c).version();
      break;
  }
  return d;
}

std::unique_ptr<BuiltShape> build_shape(const ShapeDesc& d, const Collider& c) {
  if (d.bad_scale) report("scale", c.object(), "is not finite; the collider uses 1 where it is not");
  auto out = std::make_unique<BuiltShape>();
  switch (d.shape) {
    case Collider::Shape::box: {
      auto box = std::make_unique<btBoxShape>(btVector3(d.dims.x, d.dims.y, d.dims.z));
      // Bullet keeps the margin inside the box; a margin wider than a thin box turns it inside out.
      float thinnest = std::min({d.dims.x, d.dims.y, d.dims.z});
      // For a thinnest half extent of 0.02 the margin is at most 0.005.
      if (box->getMargin() > thinnest / 4) box->setMargin(thinnest / 4);
      out->shape = std::move(box);
      break;
    }
    case Collider::Shape::sphere:
      out->shape = std::make_unique<btSphereShape>(d.dims.x);
      break;
    case Collider::Shape::capsule:
      out->shape = std::make_unique<btCapsuleShape>(d.dims.x, d.dims.y);
      break;
    case Collider::Shape::mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      if (m.triangle_count() == 0) return nullptr;
      out->vertices.reserve(m.vertices().size() * 3);
      for (const auto& v : m.vertices())
        for (int i = 0; i < 3; ++i) out->vertices.push_back(v[i] * d.scale[i]);
      out->indices.assign(m.indices().begin(), m.indices().end());
      // Bullet keeps these pointers, so both arrays must be complete by now; growing them later
      // could leave it reading freed memory.
      out->mesh = std::make_unique<btTriangleIndexVertexArray>(
          m.triangle_count(), out->indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(m.vertices().size()), out->vertices.data(),
          static_cast<int>(3 * sizeof(btScalar)));
      out->shape = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
      break;
    }
  }
  return out;
}

}  // namespace physics
