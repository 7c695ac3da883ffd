#pragma once
// The 3D frame, rendered offscreen at a scaled resolution, stretched over the whole of the bound
// framebuffer as one textured triangle: a software renderer draws that far more cheaply than a
// scaling framebuffer blit.
#include "platform/render/gl.h"
#include "platform/render/shader.h"

namespace render {

class Composite {
 public:
  Composite();
  ~Composite();
  Composite(const Composite&) = delete;
  Composite& operator=(const Composite&) = delete;

  // `texture` (a frame target's colour, which filters linearly) stretched over the viewport.
  void draw(GLuint texture);

 private:
  Shader shader_;
  GLuint vao_ = 0;
};

}  // namespace render
