#pragma once
// Draws a world: the 3D scene from every camera (at the quality setting's multisampling,
// shadows and resolution scale), then the interface at full resolution on top. Needs a
// current OpenGL 3.3 core context for its whole life.
#include <memory>

#include "platform/engine/world.h"
#include "platform/render/composite.h"
#include "platform/render/frame_target.h"
#include "platform/render/image.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/scene_pass.h"
#include "platform/render/shadow_map.h"
#include "platform/render/ui_pass.h"

namespace render {

struct FrameStats {
  int views = 0;
  int meshes = 0;
  int draw_calls = 0;
  long triangles = 0;  // drawn into the views, shadow pass left out
  int widgets = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Into framebuffer `target` (0: the window's) of that size.
  void draw(const engine::World& world, GLuint target, int width, int height);
  // A frame drawn offscreen and read back, rows from the top.
  Image capture(const engine::World& world, int width, int height);
  const FrameStats& stats() const { return stats_; }

 private:
  MeshCache meshes_;
  ScenePass scene_;
  EffectsPass effects_;
  ShadowMap shadows_;
  UiPass ui_;
  Composite composite_;
  FrameTarget scene_target_, resolve_target_, capture_target_;
  FrameStats stats_;
};

// What a framebuffer holds now (0: the window's back buffer), rows from the top.
Image read_pixels(GLuint framebuffer, int width, int height);

// The driver's name for the renderer ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string gl_renderer_name();

}  // namespace render
