#pragma once
// Draws the interface's shapes and text over the frame, in one batch.
#include <memory>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl.h"
#include "platform/render/shader.h"
#include "platform/render/ui_layout.h"

namespace render {

class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Into the bound framebuffer, which is `screen` pixels.
  void draw(const std::vector<UiCommand>& commands, engine::Vec2 screen);
  bool has_text() const { return font_ != nullptr; }

 private:
  struct Vertex {
    float x, y, u, v;
    engine::Color color;
  };
  void quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv_min, engine::Vec2 uv_max,
            const engine::Color& c);
  void text(const UiCommand& cmd);

  Shader shader_;
  std::unique_ptr<Font> font_;
  GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  engine::Vec2 solid_uv_{0};
};

}  // namespace render
