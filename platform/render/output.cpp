#include "platform/render/output.h"

#include <exception>

#include "platform/render/offscreen_context.h"
#include "platform/render/renderer.h"

namespace render {

Output::Output(engine::World& world) : world_(world) {}

Output::~Output() {
  if (context_) context_->make_current();
  own_.reset();
}

void Output::attach(Renderer* renderer, std::function<engine::Vec2()> frame_size) {
  attached_ = renderer;
  frame_size_ = std::move(frame_size);
}

std::optional<Image> Output::capture(std::string* error) {
  if (attached_) {
    engine::Vec2 size = frame_size_ ? frame_size_() : world_.input().screen_size();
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
    if (!own_) own_ = std::make_unique<Renderer>();
  } catch (const std::exception& e) {
    *error = e.what();
    return std::nullopt;
  }
  engine::Vec2 size = world_.input().screen_size();
  return own_->capture(world_, static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace render
