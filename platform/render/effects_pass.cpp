/*
 * Draws see-through effects over a view whose meshes are already there. Once a frame, collect
 * turns the world into one vertex list, with marks, soft and glow back to back, and remembers
 * where each part starts. For each view, draw uploads that list and issues one call per non-empty
 * part, then sends the view's own speed streaks through the same buffer. Without a fresh collect,
 * draw repeats the effects gathered last.
 */
#include "platform/render/effects_pass.h"

#include <cstddef>

namespace render {

namespace {

// A stretched quad trails behind its centre: 0.5 * y - 0.5 is 0 at corner y = 1, which lands on
// a_centre, and -1 at y = -1, which lands on a_centre - a_stretch. When the stretch points
// straight at the eye the cross product vanishes, and u_right stands in to avoid dividing by zero.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec3 a_stretch;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec3 p = a_centre;
  float half_size = 0.5 * a_size;
  if (dot(a_stretch, a_stretch) > 1e-6) {
    // Along its motion, as wide as its size across it, facing the eye.
    vec3 across = cross(a_stretch, u_eye - a_centre);
    float len = length(across);
    across = len > 1e-6 ? across / len : u_right;
    p += across * (a_corner.x * half_size) + a_stretch * (0.5 * a_corner.y) - a_stretch * 0.5;
  } else {
    p += (u_right * a_corner.x + u_up * a_corner.y) * half_size;
  }
  v_corner = a_corner;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(p, 1.0);
}
)";

// Alpha is scaled by (1 - r²)²: a corner length of 0.5 keeps 0.75² = 0.5625 of it, a length of 1
// or more keeps nothing.
const char* const kEffectFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  // Soft all the way to the rim, so a puff never shows the disc it is.
  float fall = max(1.0 - dot(v_corner, v_corner), 0.0);
  fall *= fall;
  o_color = vec4(v_color.rgb, v_color.a * fall);
}
)";

}  // namespace

EffectsPass::EffectsPass() : shader_("effects", kEffectVertex, kEffectFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
  // Each pointer records in the VAO the buffer bound at that moment, so vbo_ has to be bound
  // first; the indices match the shader's layout locations.
  auto attribute = [&](GLuint at, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, offsetof(EffectVertex, centre));
  attribute(1, 2, offsetof(EffectVertex, corner));
  attribute(2, 1, offsetof(EffectVertex, size));
  attribute(3, 4, offsetof(EffectVertex, color));
  attribute(4, 3, offsetof(EffectVertex, stretch));
  glBindVertexArray(0);
}

EffectsPass::~EffectsPass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void EffectsPass::collect(const engine::World& world) {
  ++frame_;
  build_effect_geometry(world, geometry_);
  all_.clear();
  marks_at_ = 0;
  all_.insert(all_.end(), geometry_.marks.begin(), geometry_.marks.end());
  soft_at_ = static_cast<GLint>(all_.size());
  all_.insert(all_.end(), geometry_.soft.begin(), geometry_.soft.end());
  glow_at_ = static_cast<GLint>(all_.size());
  all_.insert(all_.end(), geometry_.glow.begin(), geometry_.glow.end());
}

void EffectsPass::draw_range(GLint first, std::size_t count) {
  if (count == 0) return;
  glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(count));
  ++draw_calls_;
  triangles_ += static_cast<long>(count / 3);
}

void EffectsPass::draw(const View& v, bool reversed_depth) {
  // The counters restart with each view, so they tell of the last one drawn.
  draw_calls_ = 0;
  triangles_ = 0;
  lines_.clear();
  const float aspect = v.height > 0 ? static_cast<float>(v.width) / static_cast<float>(v.height) : 1;
  build_speed_lines(v.speed_lines, frame_, aspect, lines_);
  if (all_.empty() && lines_.empty()) return;

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // See-through quads must not hide one another through the depth buffer.
  glDepthMask(GL_FALSE);
  shader_.use();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (!all_.empty()) {
    // Uploaded again for every view, because the streaks below replace the buffer's contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all_.size() * sizeof(EffectVertex)), all_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    shader_.set("u_view_projection", (reversed_depth ? v.reversed_projection : v.projection) * v.view);
    shader_.set("u_eye", v.eye);
    // The view's own axes in the world: the view matrix's rows (its z is mirrored).
    shader_.set("u_right", engine::Vec3(v.view[0][0], v.view[1][0], v.view[2][0]));
    shader_.set("u_up", engine::Vec3(v.view[0][1], v.view[1][1], v.view[2][1]));
    // Marks and smoke darken or cover what is behind them; sparks and flames add light. The
    // frame's alpha is left as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Alpha blending depends on order, so the marks go down before the smoke that may drift over
    // them.
    draw_range(marks_at_, geometry_.marks.size());
    draw_range(soft_at_, geometry_.soft.size());
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    draw_range(glow_at_, geometry_.glow.size());
  }
  if (!lines_.empty()) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines_.size() * sizeof(EffectVertex)),
                 lines_.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    shader_.set("u_view_projection", glm::mat4(1));
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    draw_range(0, lines_.size());
  }
  glBindVertexArray(0);
  // Depth writes have to come back on, since clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

}  // namespace render
