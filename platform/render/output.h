#pragma once
// Where a world's frames are shown, kept with the world: the window's renderer when there is
// one. Screenshots come from here; without a window they are drawn offscreen.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/world.h"
#include "platform/render/image.h"

namespace render {

// The widest and tallest frame drawn anywhere: a screen size beyond it is a mistake, and its
// pixels alone would take gigabytes.
inline constexpr int kMaxFrameSide = 16384;

class OffscreenContext;
class Renderer;

class Output {
 public:
  explicit Output(engine::World& world);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // The window's renderer and the size of its frame in pixels; null detaches it.
  void attach(Renderer* renderer, std::function<engine::Vec2()> frame_size);
  // A frame of the world as the screen would show it now. Without a window, the first call
  // makes an offscreen context and draws at the input's screen size. Empty, with the reason,
  // when no OpenGL context can be had or the frame is larger than it draws (`too_large` set).
  std::optional<Image> capture(std::string* error, bool* too_large = nullptr);

 private:
  engine::World& world_;
  Renderer* attached_ = nullptr;
  std::function<engine::Vec2()> frame_size_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<Renderer> own_;  // after the context: it goes first
};

}  // namespace render
