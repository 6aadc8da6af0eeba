#pragma once

#include "engine/render/RenderFrame.h"
#include "engine/render/backend/GLProgram.h"

#include <string>
#include <vector>

namespace engine {

// Draws particles as camera-facing sprites, one instanced call per blend mode. The
// sprites (a soft dot, a four-pointed sparkle, a ring) are drawn in code into one
// single-channel texture when the renderer starts. Needs the GL context.
class GLParticleRenderer {
 public:
  static constexpr int CELL = 64;  // pixels per sprite cell
  static constexpr int CELLS = 3;

  GLParticleRenderer() = default;
  ~GLParticleRenderer();
  GLParticleRenderer(const GLParticleRenderer&) = delete;
  GLParticleRenderer& operator=(const GLParticleRenderer&) = delete;

  bool Init(std::string& error);
  // Returns the number of draw calls made.
  int Draw(const RenderFrame& frame);

  // Coverage of the sprite cells side by side (CELL * CELLS wide, CELL high).
  static std::vector<unsigned char> MakeSprites();

 private:
  struct GpuBillboard {
    float x, y, z, size;
    unsigned char r, g, b, a;
    float rotation, cell;
  };
  int DrawList(const std::vector<Billboard>& list, bool additive);

  GLProgram program_;
  unsigned vao_ = 0, vbo_ = 0, sprites_ = 0;
  std::vector<GpuBillboard> scratch_;
};

}  // namespace engine
