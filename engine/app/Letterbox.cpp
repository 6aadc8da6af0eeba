/*
 * Cuts a window's size down to the nearest aspect the game allows.
 */
#include "engine/app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Area Letterbox::Fit(int width, int height, double narrowest, double widest) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  double aspect = static_cast<double>(width) / height;
  Area a{0, 0, width, height};
  if (aspect < narrowest) {
    // 1000 x 3000 is narrower than 9:21, so the height becomes 2333 and y 333, leaving 334 at the
    // top.
    a.height = std::clamp(static_cast<int>(std::lround(width / narrowest)), 1, height);
    a.y = (height - a.height) / 2;
  } else if (aspect > widest) {
    a.width = std::clamp(static_cast<int>(std::lround(height * widest)), 1, width);
    a.x = (width - a.width) / 2;
  }
  return a;
}

}  // namespace engine
