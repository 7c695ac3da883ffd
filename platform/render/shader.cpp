/*
 * Builds a GLSL program from two source strings and sets its uniforms. The constructor compiles
 * each stage, links the two and throws std::runtime_error with the driver's log when either step
 * fails. The glUniform calls act on the program in use, so use() has to come before set().
 */
#include "platform/render/shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

namespace render {

namespace {

// The length GL reports counts the terminating null, so the string ends in one. A length of 0
// still gives a one-character buffer.
std::string info_log(GLuint object, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
  program ? glGetProgramInfoLog(object, len, nullptr, log.data())
          : glGetShaderInfoLog(object, len, nullptr, log.data());
  return log;
}

GLuint compile(std::string_view name, GLenum stage, const char* source, const char* defines) {
  // The defines go after the #version line, which must come first.
  const std::string_view text(source);
  const std::size_t body = text.starts_with("#version") ? text.find('\n') + 1 : 0;
  const std::string version(text.substr(0, body));
  // GL reads each part up to its null since no lengths are passed, which is why the version line
  // is copied into a string of its own.
  const char* parts[3] = {version.c_str(), defines, source + body};
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 3, parts, nullptr);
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

Shader::Shader(std::string_view name, const char* vertex_source, const char* fragment_source,
               const char* defines) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source, defines);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_source, defines);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string msg = std::string(name) + " program: " + info_log(program_, true);
    // The destructor does not run when the constructor throws, so the program is released here.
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
