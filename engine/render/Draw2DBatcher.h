#pragma once

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// One vertex of the 2D layer. The fragment shader draws every shape from these values:
// a signed-distance rounded rectangle around `local` (pixels from the shape's centre)
// for rectangles, shadows and rounded images, the texture for images and glyphs, and the
// radial fill test. A turned shape has turned corners and the same `local` values, so
// its distance field turns with it.
struct Vertex2D {
  enum Kind : uint8_t { Solid = 0, Shadow = 1, Image = 2, Coverage = 3 };
  float x = 0, y = 0;  // screen pixels, bottom-left origin
  float u = 0, v = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;  // straight alpha
  float localX = 0, localY = 0;
  float halfWidth = 0, halfHeight = 0;
  float radius = 0, softness = 0;
  float kind = 0, fillAmount = 1;
  float fillMethod = 0, fillOrigin = 0, fillClockwise = 1;
  float additive = 0;  // 1: the colour adds to what is behind (the shader writes no coverage)
};

// A run of consecutive quads drawn with one call: same texture, same clip.
struct Batch2D {
  std::shared_ptr<const Texture> texture;  // null: solid shapes only
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Geometry2D {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch2D> batches;
  int drawnCommands = 0;
  int culledCommands = 0;  // entirely outside their clip or of no size
  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    drawnCommands = culledCommands = 0;
  }
};

// Turns a Draw2D list into quads and batches, keeping submission order: a batch ends when
// the texture or the clip changes (solid shapes fit into any batch). Shared by the
// headless counts and the GL backend, so both see the same number of draw calls.
class Draw2DBatcher {
 public:
  static void Build(const Draw2D& list, float screenWidth, float screenHeight, Geometry2D& out);
};

}  // namespace engine
