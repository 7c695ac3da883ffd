#include "platform/render/shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace render {

namespace {

std::string info_log(GLuint object, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
  program ? glGetProgramInfoLog(object, len, nullptr, log.data())
          : glGetShaderInfoLog(object, len, nullptr, log.data());
  return log;
}

GLuint compile(std::string_view name, GLenum stage, const char* source) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string msg = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader: " + info_log(s, false);
    glDeleteShader(s);
    throw std::runtime_error(msg);
  }
  return s;
}

}  // namespace

Shader::Shader(std::string_view name, const char* vertex_source, const char* fragment_source) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string msg = std::string(name) + " program: " + info_log(program_, true);
    glDeleteProgram(program_);
    throw std::runtime_error(msg);
  }
}

Shader::~Shader() {
  glDeleteProgram(program_);
}

void Shader::set(const char* uniform, const glm::mat3& m) const {
  glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void Shader::set(const char* uniform, const glm::mat4& m) const {
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace render
