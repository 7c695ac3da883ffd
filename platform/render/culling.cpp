#include "platform/render/culling.h"

#include <algorithm>
#include <cmath>

namespace render {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (auto& p : planes_) {
    float n = glm::length(glm::vec3(p));
    if (n > 0) p /= n;
  }
}

namespace {

struct Sphere {
  glm::vec3 centre;
  float radius;
};

Sphere world_bounds(const GpuMesh& mesh, const glm::mat4& model) {
  const float stretch = std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return {glm::vec3(model * glm::vec4(mesh.centre, 1)), mesh.radius * stretch};
}

}  // namespace

float nearest_distance(const GpuMesh& mesh, const glm::mat4& model, engine::Vec3 eye) {
  const Sphere s = world_bounds(mesh, model);
  const float d = glm::distance(s.centre, eye) - s.radius;
  // Bounds that are not finite count as near, so the detailed mesh is the one drawn.
  return std::isfinite(d) ? std::max(d, 0.0f) : 0.0f;
}

bool Frustum::may_see(const GpuMesh& mesh, const glm::mat4& model) const {
  const auto [centre, radius] = world_bounds(mesh, model);
  // Anything not finite is drawn: the renderer's own checks decide about it.
  if (!std::isfinite(radius) || !std::isfinite(centre.x + centre.y + centre.z)) return true;
  for (const auto& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace render
