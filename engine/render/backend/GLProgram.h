#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A linked GLSL ES program with its uniform locations looked up once. Needs a current
// GL context for every call, including the destructor.
class GLProgram {
 public:
  GLProgram() = default;
  ~GLProgram();
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // Compiles and links; false with the compiler's log in `error`.
  bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
             std::string& error);
  void Use() const;
  unsigned id() const { return program_; }
  // -1 when the program has no such uniform (the compiler may drop unused ones).
  int Uniform(const char* name);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
