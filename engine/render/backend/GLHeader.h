#pragma once

// The OpenGL ES 3.0 API for the renderer's files: through libepoxy on the desktop, and
// emscripten's own headers over WebGL 2 in the browser (which has no loader to go through).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
