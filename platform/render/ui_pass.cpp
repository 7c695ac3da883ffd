/*
 * Turns a list of interface commands into textured triangles and draws them over the bound
 * framebuffer in list order. One pass over the commands fills a shared vertex list and cuts it
 * into runs, with a new run where the texture changes; the list is then uploaded whole and each
 * run drawn from its own stretch. Plain shapes sample one solid spot of the font's atlas, so they
 * share a run with the text around them. Construction, drawing and destruction need a current GL
 * context.
 */
#include "platform/render/ui_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/log.h"
#include "platform/render/shaders.h"

namespace render {

using engine::Vec2;

UiPass::UiPass() : shader_("ui", glsl::kUiVertex, glsl::kUiFragment) {
  std::string error;
  font_ = Font::load(&error);
  if (!font_) engine::log_error("the interface has no text: " + error, "render");

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The added half moves from the texel's corner to its centre, where filtering picks up no
    // neighbour: spot 10 in an atlas 100 wide would give 0.105.
    solid_uv_ = (Vec2(static_cast<float>(font_->solid_x()), static_cast<float>(font_->solid_y())) + 0.5f) /
                static_cast<float>(Font::kAtlasSize);
  } else {
    // Without a font one white texel takes the atlas's place, so shapes still draw at full
    // coverage while text is skipped.
    const std::uint8_t white = 255;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    solid_uv_ = Vec2(0.5f);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &texture_);
}

void UiPass::quad(Vec2 a, Vec2 b, Vec2 ta, Vec2 tb, const engine::Color& c) {
  corners({a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)}, ta, tb, c);
}

void UiPass::corners(const std::array<Vec2, 4>& p, Vec2 ta, Vec2 tb, const engine::Color& c) {
  Vertex v[4] = {{p[0].x, p[0].y, ta.x, ta.y, c},
                 {p[1].x, p[1].y, tb.x, ta.y, c},
                 {p[2].x, p[2].y, tb.x, tb.y, c},
                 {p[3].x, p[3].y, ta.x, tb.y, c}};
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void UiPass::text(const UiCommand& cmd) {
  if (!font_) return;
  const Font& f = *font_;
  Vec2 box = cmd.max - cmd.min;
  float scale = cmd.pixel_size / static_cast<float>(Font::kPixelSize);
  float width = f.measure(cmd.text) * scale;
  // Text wider than its box shrinks to fit rather than spilling over its neighbours.
  if (width > box.x && width > 0) {
    // Text 200 wide in a box of 100 halves the scale; line height and baseline are worked out
    // after this, so the smaller block is still centred vertically.
    scale *= box.x / width;
    width = box.x;
  }
  std::u32string cps = decode_utf8(cmd.text);
  // Empty text still counts as one line, which gives an empty field a place for its caret.
  int lines = 1 + static_cast<int>(std::count(cps.begin(), cps.end(), U'\n'));
  float line_h = f.line_height() * scale;
  float top = cmd.min.y + (box.y - line_h * static_cast<float>(lines)) * 0.5f;
  float inv = 1.0f / static_cast<float>(Font::kAtlasSize);

  // The caret: a bar as tall as the line, standing between two characters.
  const float caret_w = std::max(2.0f, std::round(cmd.pixel_size * 0.07f));
  auto caret = [&](float x, float line_top) {
    quad(Vec2(x - caret_w * 0.5f, line_top), Vec2(x + caret_w * 0.5f, line_top + line_h), solid_uv_,
         solid_uv_, cmd.color);
  };
  const auto caret_at = cmd.caret < 0 ? std::u32string::npos : static_cast<std::size_t>(cmd.caret);

  std::size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t end = cps.find(U'\n', start);
    if (end == std::u32string::npos) end = cps.size();
    float line_w = 0;
    for (std::size_t i = start; i < end; ++i) line_w += f.glyph(cps[i]).advance * scale;
    float pen = cmd.align_left ? cmd.min.x : cmd.min.x + (box.x - line_w) * 0.5f;
    float baseline = top + f.ascent() * scale + line_h * static_cast<float>(line);
    const float line_top = top + line_h * static_cast<float>(line);
    // At the end (or past it) it stands after the last character.
    if (line + 1 == lines && caret_at != std::u32string::npos && caret_at >= end)
      caret(pen + line_w, line_top);
    for (std::size_t i = start; i < end; ++i) {
      if (i == caret_at) caret(pen, line_top);
      const Glyph& g = f.glyph(cps[i]);
      // Glyph offsets count from the pen on the baseline, with `top` upwards, hence the minus
      // below as the screen's y runs down. A glyph without a bitmap only moves the pen.
      if (g.width > 0 && g.height > 0) {
        Vec2 a(pen + g.left * scale, baseline - g.top * scale);
        Vec2 b = a + Vec2(static_cast<float>(g.width), static_cast<float>(g.height)) * scale;
        Vec2 ta = Vec2(static_cast<float>(g.x), static_cast<float>(g.y)) * inv;
        Vec2 tb = Vec2(static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height)) * inv;
        quad(a, b, ta, tb, cmd.color);
      }
      pen += g.advance * scale;
    }
    start = end + 1;
  }
}

// Call it before adding a command's vertices, since a run starts at the current vertex count. With
// a picture, a text that drew nothing and the same picture again, the empty run is dropped and the
// picture's first run simply goes on.
void UiPass::begin_run(GLuint texture, bool picture) {
  // A run that drew nothing (text without a font) gives way to the next.
  while (!runs_.empty() && runs_.back().first == vertices_.size()) runs_.pop_back();
  if (!runs_.empty() && runs_.back().texture == texture && runs_.back().picture == picture) return;
  runs_.push_back({texture, picture, vertices_.size()});
}

int UiPass::draw(const std::vector<UiCommand>& commands, Vec2 screen) {
  vertices_.clear();
  runs_.clear();
  for (const auto& c : commands) {
    // The first lookup of a path may load the file and bind its new texture, so the bindings used
    // for drawing are made after this loop.
    GLuint picture = c.kind == UiCommand::Kind::rect && !c.picture.empty() ? pictures_.find(c.picture) : 0;
    begin_run(picture ? picture : texture_, picture != 0);
    if (c.kind == UiCommand::Kind::rect) {
      const Vec2 ta = picture ? Vec2(0) : solid_uv_;
      // A `picture_u` of 0.5 spreads the picture's left half over the whole rectangle; the command
      // has to bring a rectangle already narrowed to match.
      const Vec2 tb = picture ? Vec2(std::clamp(c.picture_u, 0.0f, 1.0f), 1) : solid_uv_;
      if (c.turned)
        corners(c.corners, ta, tb, c.color);
      else
        quad(c.min, c.max, ta, tb, c.color);
    } else {
      text(c);
    }
  }
  if (vertices_.empty()) return 0;
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("u_screen", screen);
  shader_.set("u_atlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : vertices_.size();
    glBindTexture(GL_TEXTURE_2D, runs_[i].texture);
    shader_.set("u_picture", runs_[i].picture ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].first),
                 static_cast<GLsizei>(end - runs_[i].first));
    ++calls;
  }
  // Blending goes off again, but the viewport stays at the full screen, and depth test, scissor
  // and culling stay off for whatever is drawn next.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace render
