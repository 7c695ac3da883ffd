#pragma once
// A linked GLSL program and its uniforms by name.
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/render/gl.h"

namespace render {

class Shader {
 public:
  // Compiles and links; a program that fails to build is a bug in the renderer, so it throws
  // with the driver's message. `defines` ("#define NAME 1\n" lines) pick a variant of both
  // sources.
  Shader(std::string_view name, const char* vertex_source, const char* fragment_source,
         const char* defines = "");
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void use() const { glUseProgram(program_); }
  GLint location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }
  void set(const char* uniform, int v) const { glUniform1i(location(uniform), v); }
  void set(const char* uniform, float v) const { glUniform1f(location(uniform), v); }
  void set(const char* uniform, engine::Vec2 v) const { glUniform2f(location(uniform), v.x, v.y); }
  void set(const char* uniform, engine::Vec3 v) const { glUniform3f(location(uniform), v.x, v.y, v.z); }
  void set(const char* uniform, const engine::Color& c) const {
    glUniform4f(location(uniform), c.r, c.g, c.b, c.a);
  }
  void set(const char* uniform, const glm::mat3& m) const;
  void set(const char* uniform, const glm::mat4& m) const;

 private:
  GLuint program_ = 0;
};

}  // namespace render
