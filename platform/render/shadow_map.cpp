#include "platform/render/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/render/culling.h"
#include "platform/render/face_culling.h"
#include "platform/render/shaders.h"

namespace render {

namespace {

// Half the side of the shadowed square, and how far along the light casters are taken from:
// enough for buildings beside the road, while a sky plane high above stays out of the map.
constexpr float kRadius = 70;
constexpr float kDepth = 120;

}  // namespace

ShadowMap::ShadowMap() : shader_("shadow", glsl::kShadowVertex, glsl::kShadowFragment) {}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::resize(int size) {
  if (size == size_) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

int ShadowMap::render(const SceneContent& scene, const View& focus, int size, MeshCache& meshes) {
  resize(size);
  engine::Vec3 dir = scene.sun.direction;
  engine::Vec3 centre = focus.eye + focus.forward * (kRadius * 0.6f);
  engine::Vec3 up = std::fabs(dir.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(centre - dir * kDepth, centre, up);
  // Moving the square in whole texels keeps shadow edges from crawling as the camera moves.
  float texel = 2 * kRadius / static_cast<float>(size);
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  glm::vec2 snap = glm::vec2(std::round(origin.x / texel) * texel - origin.x,
                             std::round(origin.y / texel) * texel - origin.y);
  view = glm::translate(glm::mat4(1), engine::Vec3(snap, 0)) * view;
  light_ = glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 0.0f, 2 * kDepth) * view;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shader_.use();
  shader_.set("u_light_view_projection", light_);
  const Frustum frustum(light_);
  FaceCulling culling(false);
  int draws = 0;
  auto cast = [&](const DrawItem& item) {
    // Markers and sky domes are unlit: they neither cast nor take shadows.
    if (!item.renderer->castShadows || item.renderer->unlit) return;
    const GpuMesh* m = meshes.find(*item.renderer);
    if (!m || m->index_count == 0 || !frustum.may_see(*m, item.model)) return;
    // Every mesh casts from its coarsest copy, as if seen from afar: at the map's texels (a
    // seventh of a metre and more) a coarse copy casts the shadow of the fine one for a fraction
    // of the triangles, which this renderer sets up one by one on the main thread.
    if (!in_draw_range(*item.renderer, std::numeric_limits<float>::infinity())) return;
    culling.apply(m->double_sided, glm::determinant(glm::mat3(item.model)));
    shader_.set("u_model", item.model);
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr);
    ++draws;
  };
  for (const auto& item : scene.opaque) cast(item);
  for (const auto& item : scene.atlas) cast(item);
  for (const auto& item : scene.glossy) cast(item);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return draws;
}

}  // namespace render
