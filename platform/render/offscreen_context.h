#pragma once
// An OpenGL 3.3 core context with no window, through EGL's surfaceless platform (Mesa has it,
// on its software renderer too): frames for screenshots where there is no display.
#include <memory>
#include <string>

namespace render {

class OffscreenContext {
 public:
  // Null, with the reason, when EGL cannot give a desktop OpenGL context here.
  static std::unique_ptr<OffscreenContext> create(std::string* error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool make_current();

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace render
