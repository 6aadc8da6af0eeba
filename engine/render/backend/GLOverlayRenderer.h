#pragma once

#include "engine/render/Draw2DBatcher.h"
#include "engine/render/backend/GLProgram.h"
#include "engine/render/backend/GLTextureCache.h"

#include <string>

namespace engine {

// Draws the 2D layer's batches over the finished 3D frame: one call per batch, clips as
// scissor boxes, premultiplied alpha. Needs the GL context.
class GLOverlayRenderer {
 public:
  GLOverlayRenderer() = default;
  ~GLOverlayRenderer();
  GLOverlayRenderer(const GLOverlayRenderer&) = delete;
  GLOverlayRenderer& operator=(const GLOverlayRenderer&) = delete;

  bool Init(std::string& error);
  // `screen` is the size the geometry's pixels refer to, `framebuffer` the size drawn to
  // (at `origin` of the bound framebuffer, whose viewport the caller set).
  // Returns the number of draw calls made.
  int Draw(const Geometry2D& geometry, float screenWidth, float screenHeight, int framebufferWidth,
           int framebufferHeight, int originX = 0, int originY = 0);

 private:
  GLProgram program_;
  GLTextureCache textures_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned white_ = 0;
  int frames_ = 0;
};

}  // namespace engine
