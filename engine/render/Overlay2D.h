#pragma once

namespace engine {

class Draw2D;

// Something that draws into the 2D layer in the render phase, after every update of the
// frame (the UI canvases). Overlays are asked in increasing `order`, then in the order
// they were added.
class Overlay2D {
 public:
  virtual ~Overlay2D() = default;
  virtual void DrawOverlay(Draw2D& draw) = 0;
};

}  // namespace engine
