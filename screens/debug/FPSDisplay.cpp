/*
 * Turns a smoothed frame time into a coloured corner label, with 0 fps standing in until a
 * positive time arrives.
 */
#include "screens/debug/FPSDisplay.h"

#include "engine/debugui/DebugUi.h"

#include <cmath>
#include <cstdio>

namespace ZembraLibs {

std::string FPSDisplay::Label() const {
  char buf[64];
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000, std::floor(fps + 0.5f));
  return buf;
}

int FPSDisplay::ColourIndex() const {
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0;
  // Compares the unrounded rate, so 49.6 prints as 50 but is yellow.
  if (fps >= 50) return 0;
  if (fps <= 35) return 2;
  return 1;
}

void FPSDisplay::Draw(int screenHeight) const {
  static const engine::DebugUi::Rgba kColours[] = {
      {0.3f, 0.9f, 0.3f, 1}, {0.95f, 0.85f, 0.2f, 1}, {0.95f, 0.3f, 0.3f, 1}};
  // The font grows with the screen: height * 2 / 120 pixels, against ImGui's 13.
  float scale = static_cast<float>(screenHeight * 2 / 120) / 13.0f;
  // A height of 1920 gives 32 / 13, about 2.46; 360 gives 6 / 13, below the limit, so scale 1 is
  // used.
  engine::DebugUi::CornerLabel(kColours[ColourIndex()], Label(), scale > 0.5f ? scale : 1.0f);
}

}  // namespace ZembraLibs
