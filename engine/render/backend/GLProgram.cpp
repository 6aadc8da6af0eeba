/*
 * Compiles, links and owns one shader program and remembers its uniform locations. Build swaps the
 * new program in only after linking succeeds, so a failed rebuild leaves the earlier program and
 * its locations usable. Uniform fills the cache on first use, and Build empties it because
 * locations belong to one linked program.
 */
#include "engine/render/backend/GLProgram.h"

#include "engine/render/backend/GLHeader.h"

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an object without a log still yields a valid empty string.
  std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLProgram::~GLProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GLProgram::Build(std::string_view name, const std::string& vs, const std::string& fs,
                      std::string& error) {
  std::string log;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
  if (!v) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
  if (!f) {
    glDeleteShader(v);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader still attached is only flagged here; GL frees it once the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " link: " + InfoLog(p, true);
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  uniforms_.clear();
  return true;
}

void GLProgram::Use() const { glUseProgram(program_); }

int GLProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int location = glGetUniformLocation(program_, name);
  // A missing uniform's -1 is cached as well, and glUniform calls ignore that location.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
