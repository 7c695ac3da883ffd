#pragma once
// Which meshes a view can see at all: each mesh's bounding sphere against the six planes of a
// view-projection. A software renderer pays for every draw it is given, seen or not.
#include <array>

#include "platform/engine/math.h"
#include "platform/render/mesh_cache.h"

namespace render {

// How near the mesh's bounding sphere under `model` comes to `eye`: 0 from inside it.
float nearest_distance(const GpuMesh& mesh, const glm::mat4& model, engine::Vec3 eye);

class Frustum {
 public:
  // The planes of `view_projection`'s clip volume (OpenGL's -w..w depth convention).
  explicit Frustum(const glm::mat4& view_projection);
  // False only when the mesh under `model` lies wholly outside.
  bool may_see(const GpuMesh& mesh, const glm::mat4& model) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

}  // namespace render
