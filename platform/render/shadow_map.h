#pragma once
// The sun's shadow map: depth from the sun over a square around where the main camera looks.
#include "platform/engine/math.h"
#include "platform/render/gl.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/scene_content.h"
#include "platform/render/shader.h"
#include "platform/render/views.h"

namespace render {

class ShadowMap {
 public:
  ShadowMap();
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Renders the casters; afterwards light_view_projection() maps world points into the map.
  // Returns the draws it took. Meshes with draw ranges cast from the copy drawn farthest off.
  int render(const SceneContent& scene, const View& focus, int size, MeshCache& meshes);
  const glm::mat4& light_view_projection() const { return light_; }
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  void resize(int size);
  Shader shader_;
  GLuint texture_ = 0, fbo_ = 0;
  int size_ = 0;
  glm::mat4 light_{1};
};

}  // namespace render
