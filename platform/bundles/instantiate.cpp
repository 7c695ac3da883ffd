/*
 * Builds a live object tree from a Prefab. Mesh data is copied once into shared render data, then
 * the nodes are walked in order inside one World::build call, each becoming an object with its
 * transform and, where asked for, a renderer and a collider. The walk relies on parents coming
 * before their children, as check_prefab demands.
 */
#include "platform/bundles/instantiate.h"

#include <memory>

#include "platform/render/mesh.h"

// Colliders come with the physics subsystem; a build without it places the scenery unsolid.
#if __has_include("platform/physics/collider.h")
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#define CR_BUNDLE_COLLIDERS 1
#endif

namespace bundles {

namespace {

// Shape::none ends up as a mesh here, but instantiate adds no renderer for it and so does not ask.
render::Shape render_shape(Shape s) {
  switch (s) {
    case Shape::box:
      return render::Shape::box;
    case Shape::cylinder:
      return render::Shape::cylinder;
    case Shape::sphere:
      return render::Shape::sphere;
    case Shape::plane:
      return render::Shape::plane;
    case Shape::mesh:
    case Shape::none:
      break;
  }
  return render::Shape::mesh;
}

}  // namespace

engine::SceneObject& instantiate(engine::World& world, const Prefab& prefab, engine::SceneObject* parent) {
  // Without nodes there is no root to return, so a bare object named after the prefab stands in.
  if (prefab.nodes.empty()) return world.create_object(prefab.name, parent);
  // Indexed like prefab.meshes. Nodes that name the same mesh share one copy through the pointer.
  std::vector<std::shared_ptr<const render::MeshData>> meshes;
  meshes.reserve(prefab.meshes.size());
  for (const Mesh& m : prefab.meshes) {
    auto data = std::make_shared<render::MeshData>();
    data->positions = m.positions;
    data->colors = m.colors;
    data->indices = m.indices;
    meshes.push_back(std::move(data));
  }
  // Object i belongs to node i, which is how a parent index finds its object: with parents -1, 0,
  // 0 the second and third objects both hang under made[0].
  std::vector<engine::SceneObject*> made;
  made.reserve(prefab.nodes.size());
  // Fields are set after add_component returns, so the whole walk stays inside build to hold back
  // component callbacks until then.
  world.build([&] {
    for (const Node& n : prefab.nodes) {
      // The loader guarantees a parent earlier in the list; anything else would be a bug here.
      engine::SceneObject* up = n.parent < 0 ? parent : made.at(static_cast<std::size_t>(n.parent));
      auto& o = world.create_object(n.name, up);
      o.set_local_position(n.position);
      o.set_local_rotation(n.rotation);
      o.set_local_scale(n.scale);
      if (n.shape != Shape::none) {
        auto& r = o.add_component<render::MeshRenderer>();
        r.shape = render_shape(n.shape);
        // Only mesh shapes use the index; at() throws if it is out of range.
        if (n.shape == Shape::mesh) r.mesh = meshes.at(n.mesh);
        r.color = n.color;
        r.castShadows = n.cast_shadows;
      }
#ifdef CR_BUNDLE_COLLIDERS
      switch (n.collider) {
        case ColliderShape::box: {
          auto& c = o.add_component<physics::BoxCollider>();
          c.size = n.size;
          c.center = n.center;
          c.isTrigger = n.trigger;
          break;
        }
        case ColliderShape::sphere: {
          auto& c = o.add_component<physics::SphereCollider>();
          c.radius = n.radius;
          c.center = n.center;
          c.isTrigger = n.trigger;
          break;
        }
        case ColliderShape::capsule: {
          auto& c = o.add_component<physics::CapsuleCollider>();
          c.radius = n.radius;
          c.height = n.height;
          c.center = n.center;
          c.isTrigger = n.trigger;
          break;
        }
        case ColliderShape::mesh: {
          auto& c = o.add_component<physics::MeshCollider>();
          const Mesh& m = prefab.meshes.at(n.mesh);
          // The collider takes its form from the prefab's own vertices and triangles; the node's
          // centre, size, radius and height play no part.
          c.set_mesh(m.positions, m.indices);
          c.isTrigger = n.trigger;
          break;
        }
        case ColliderShape::none:
          break;
      }
#endif
      // Must run for every node, even one with no renderer or collider, or later parent indices
      // would point at the wrong object.
      made.push_back(&o);
    }
  });
  return *made.front();
}

}  // namespace bundles
