#pragma once
// Draws the frame's effects into a view after its meshes: skid marks, soft particles, glowing
// ones and flames, then the speed streaks over it. Depth tested against the meshes, never
// written, and shaded with no lighting: every pixel of a see-through quad costs on a software
// renderer, so the shader does as little as it can.
#include <cstdint>
#include <vector>

#include "platform/render/effect_geometry.h"
#include "platform/render/gl.h"
#include "platform/render/shader.h"
#include "platform/render/views.h"

namespace render {

class EffectsPass {
 public:
  EffectsPass();
  ~EffectsPass();
  EffectsPass(const EffectsPass&) = delete;
  EffectsPass& operator=(const EffectsPass&) = delete;

  // Once a frame, before the views: takes what the world's effects show and uploads it.
  void collect(const engine::World& world);
  // Into the bound framebuffer, the view's viewport and scissor set; face culling off.
  void draw(const View& v, bool reversed_depth);
  int draw_calls() const { return draw_calls_; }
  long triangles() const { return triangles_; }

 private:
  void draw_range(GLint first, std::size_t count);

  Shader shader_;
  GLuint vao_ = 0, vbo_ = 0;
  EffectGeometry geometry_;
  std::vector<EffectVertex> all_, lines_;
  GLint marks_at_ = 0, soft_at_ = 0, glow_at_ = 0;
  std::uint32_t frame_ = 0;
  int draw_calls_ = 0;
  long triangles_ = 0;
};

}  // namespace render
