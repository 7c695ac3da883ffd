/*
 * Takes in triangle meshes and keeps only triangles whose corners exist and are finite, so the
 * stored indices are whole triples that are safe to look up. Vertices are stored unfiltered, so
 * vertexCount may include ones no triangle uses.
 */
#include "platform/physics/mesh_collider.h"

#include <string>

#include "platform/engine/reflect.h"
#include "platform/physics/sanitize.h"

namespace physics {

void MeshCollider::set_mesh(std::vector<engine::Vec3> vertices, std::vector<std::uint32_t> indices) {
  // Integer division drops a partial triangle: 8 indices give 8 / 3 * 3 = 6, and the other 2 are
  // reported below.
  std::size_t whole = indices.size() / 3 * 3;
  std::vector<std::uint32_t> kept;
  kept.reserve(whole);
  std::size_t bad = 0;
  for (std::size_t i = 0; i < whole; i += 3) {
    bool ok = true;
    // The range test comes first because it guards the lookup into vertices.
    for (std::size_t k = 0; k < 3; ++k)
      ok = ok && indices[i + k] < vertices.size() && finite(vertices[indices[i + k]]);
    if (!ok) {
      ++bad;
      continue;
    }
    kept.insert(kept.end(), indices.begin() + i, indices.begin() + i + 3);
  }
  if (bad > 0)
    report("MeshCollider", object(),
           "had " + std::to_string(bad) + " triangle(s) with a bad index or corner; left out");
  if (whole != indices.size())
    report("MeshCollider", object(),
           "had " + std::to_string(indices.size() - whole) + " index(es) past the last triangle; ignored");
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  ++version_;
}

ENGINE_REFLECT(MeshCollider) {
  t.property("vertexCount", [](MeshCollider& m) {
     return static_cast<int>(m.vertices().size());
   }).property("triangleCount", [](MeshCollider& m) { return m.triangle_count(); });
}

}  // namespace physics
