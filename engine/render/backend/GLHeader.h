#pragma once

// The OpenGL ES 3.0 API for the renderer's files: through libepoxy on the desktop, and
// emscripten's own headers over WebGL 2 in the browser (which has no loader to go through).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The current context's version times ten: 30 for OpenGL ES 3.0.
inline int GLVersion() {
#if defined(__EMSCRIPTEN__)
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

}  // namespace engine
