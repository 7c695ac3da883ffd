#include "platform/render/composite.h"

#include "platform/render/shaders.h"

namespace render {

Composite::Composite() : shader_("composite", glsl::kCompositeVertex, glsl::kCompositeFragment) {
  // The triangle comes from the vertex index; a core context still wants a vertex array bound.
  glGenVertexArrays(1, &vao_);
  shader_.use();
  shader_.set("u_frame", 0);
}

Composite::~Composite() {
  glDeleteVertexArrays(1, &vao_);
}

void Composite::draw(GLuint texture) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  shader_.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace render
