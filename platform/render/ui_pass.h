#pragma once
// Draws the interface's shapes, text and pictures over the frame: one batch for each run of
// commands on the same texture, so a frame without pictures is one draw call.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/gl.h"
#include "platform/render/shader.h"
#include "platform/render/ui_layout.h"
#include "platform/render/ui_pictures.h"

namespace render {

class UiPass {
 public:
  UiPass();
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Into the bound framebuffer, which is `screen` pixels; returns the draw calls made (one per
  // run of commands on the same texture).
  int draw(const std::vector<UiCommand>& commands, engine::Vec2 screen);
  bool has_text() const { return font_ != nullptr; }

 private:
  struct Vertex {
    float x, y, u, v;
    engine::Color color;
  };
  void quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv_min, engine::Vec2 uv_max,
            const engine::Color& c);
  // Corners around the shape from its top left; `uv_min` is the top left's texture place.
  void corners(const std::array<engine::Vec2, 4>& p, engine::Vec2 uv_min, engine::Vec2 uv_max,
               const engine::Color& c);
  void text(const UiCommand& cmd);
  // Vertices from `first` on sample `texture`, as a picture or as coverage (text and shapes).
  struct Run {
    GLuint texture;
    bool picture;
    std::size_t first;
  };
  void begin_run(GLuint texture, bool picture);

  Shader shader_;
  std::unique_ptr<Font> font_;
  GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  UiPictures pictures_;
  engine::Vec2 solid_uv_{0};
};

}  // namespace render
