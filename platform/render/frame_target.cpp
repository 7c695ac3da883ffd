/*
 * Owns one framebuffer and its attachments and rebuilds them on demand. ensure() normalises the
 * request, compares it with what is stored and, on a difference, calls release() and allocates
 * afresh. Both need the OpenGL context to be current, and so does the destructor, which calls
 * release().
 */
#include "platform/render/frame_target.h"

#include <algorithm>

namespace render {

int max_samples() {
  // Starting at 1 leaves a usable count if the query writes nothing.
  GLint n = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &n);
  return std::max(1, static_cast<int>(n));
}

// OpenGL ignores the name 0 in these deletes, so unused attachments and repeated calls do no harm.
// A zero fbo_ also makes the next ensure() rebuild.
void FrameTarget::release() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteTextures(1, &color_texture_);
  glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = color_texture_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

void FrameTarget::ensure(int width, int height, int samples, GLenum depth_format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Clamping comes before the comparison: asking for 16 where the driver allows 8 stores 8 and
  // matches next time, instead of rebuilding on each call.
  samples = std::clamp(samples, 1, max_samples());
  if (fbo_ && width == width_ && height == height_ && samples == samples_ && depth_format == depth_format_)
    return;
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  depth_format_ = depth_format;
  // Colour and depth share this helper because a framebuffer is incomplete when its attachments
  // differ in sample count.
  auto storage = [&](GLuint rb, GLenum format) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenFramebuffers(1, &fbo_);
  // A rebuild leaves this framebuffer bound, while the early return above leaves the binding as it
  // was.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (samples > 1) {
    glGenRenderbuffers(1, &color_);
    storage(color_, GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  } else {
    glGenTextures(1, &color_texture_);
    glBindTexture(GL_TEXTURE_2D, color_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
  }
  if (depth_format) {
    glGenRenderbuffers(1, &depth_);
    storage(depth_, depth_format);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

}  // namespace render
