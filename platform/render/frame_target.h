#pragma once
// An offscreen framebuffer: colour (RGBA8) with an optional depth buffer, multisampled or not.
// Without multisampling the colour is a texture that can be drawn from.
#include "platform/render/gl.h"

namespace render {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget() { release(); }
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Rebuilds the buffers only when the size, the sample count or the depth format changed.
  // `depth_format` 0 is no depth buffer.
  void ensure(int width, int height, int samples, GLenum depth_format);
  GLuint fbo() const { return fbo_; }
  GLuint color_texture() const { return color_texture_; }  // 0 when multisampled
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void release();
  GLuint fbo_ = 0, color_ = 0, color_texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  GLenum depth_format_ = 0;
};

// The largest sample count the driver allows for colour and depth renderbuffers.
int max_samples();

}  // namespace render
