#pragma once

#include <string>

namespace ZembraLibs {

// The frame time of the window (debug builds only), smoothed, as "12.3 ms (81 fps)" in the
// top-right corner: green at 50 fps or more, red at 35 or less, yellow between.
class FPSDisplay {
 public:
  float deltaTime = 0;

  // Once per frame with the frame's unscaled time.
  void Tick(float unscaledDelta) { deltaTime += (unscaledDelta - deltaTime) * 0.1f; }
  std::string Label() const;
  // 0 green, 1 yellow, 2 red.
  int ColourIndex() const;
  void Draw(int screenHeight) const;
};

}  // namespace ZembraLibs
