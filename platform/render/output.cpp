/*
 * Captures a frame of the world, either with the renderer attached to a window or with an
 * offscreen context and renderer of its own. The attached path makes no context current, so the
 * window's must already be. The other path creates its context and then its renderer when first
 * needed and keeps both for later captures. Either way the size is checked against the current
 * context's limits before it is cast to int.
 */
#include "platform/render/output.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "platform/render/gl.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace render {

Output::Output(engine::World& world) : world_(world) {}

// A Renderer needs its context current while it is destroyed too, so that is arranged first and
// own_ goes while context_ still exists.
Output::~Output() {
  if (context_) context_->make_current();
  own_.reset();
}

void Output::attach(Renderer* renderer, std::function<engine::Vec2()> frame_size) {
  attached_ = renderer;
  frame_size_ = std::move(frame_size);
}

namespace {

// Empty when the current context can draw a frame of this size, otherwise why not.
std::string frame_too_large(engine::Vec2 size) {
  GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // Driver limits can only lower this cap, and one reported as 0 is ignored. Limits of 8192, 16384
  // and 32768 give 8192.
  int max_w = kMaxFrameSide, max_h = kMaxFrameSide;
  for (GLint limit : {texture, renderbuffer, viewport[0]})
    if (limit > 0) max_w = std::min(max_w, static_cast<int>(limit));
  for (GLint limit : {texture, renderbuffer, viewport[1]})
    if (limit > 0) max_h = std::min(max_h, static_cast<int>(limit));
  // Compared as floats: a size far beyond any int must not wrap into range.
  if (size.x <= static_cast<float>(max_w) && size.y <= static_cast<float>(max_h)) return {};
  std::ostringstream why;
  why << "a frame of " << size.x << "x" << size.y << " pixels is larger than this OpenGL draws (at most "
      << max_w << "x" << max_h << ")";
  return why.str();
}

}  // namespace

std::optional<Image> Output::capture(std::string* error, bool* too_large) {
  if (too_large) *too_large = false;
  auto refuse_size = [&](engine::Vec2 size) {
    std::string why = frame_too_large(size);
    if (why.empty()) return false;
    *error = why;
    if (too_large) *too_large = true;
    return true;
  };
  if (attached_) {
    engine::Vec2 size = frame_size_ ? frame_size_() : world_.input().screen_size();
    if (refuse_size(size)) return std::nullopt;
    return attached_->capture(world_, static_cast<int>(size.x), static_cast<int>(size.y));
  }
  if (!context_) {
    context_ = OffscreenContext::create(error);
    if (!context_) return std::nullopt;
  }
  if (!context_->make_current()) {
    *error = "the offscreen context cannot be made current";
    return std::nullopt;
  }
  try {
    // If this throws, own_ stays null but context_ is kept, so a later call retries only the
    // renderer.
    if (!own_) own_ = std::make_unique<Renderer>();
  } catch (const std::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
  engine::Vec2 size = world_.input().screen_size();
  if (refuse_size(size)) return std::nullopt;
  return own_->capture(world_, static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace render
