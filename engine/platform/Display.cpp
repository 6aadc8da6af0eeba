/*
 * Holds the built-in device profiles and the display state copied from one of them, which Resize
 * then rescales in place. Screen forwards to the current scene's display, so a scene must be
 * current when it is used.
 */
#include "engine/platform/Display.h"

#include "engine/scene/Scene.h"

namespace engine {

const std::vector<DeviceProfile>& Display::Profiles() {
  static const std::vector<DeviceProfile> profiles = {
      {"phone", 1080, 1920, 420, {0, 0, 1080, 1920}},
      // Status bar and notch at the top (110 px), gesture bar at the bottom (63 px).
      {"notch", 1080, 2340, 440, {0, 63, 1080, 2340 - 110 - 63}},
      {"tablet", 1600, 2560, 320, {0, 0, 1600, 2560}},
  };
  return profiles;
}

const DeviceProfile* Display::FindProfile(std::string_view name) {
  for (auto& p : Profiles())
    if (p.name == name) return &p;
  return nullptr;
}

void Display::Apply(const DeviceProfile& p) {
  profile_ = p.name;
  width_ = p.width;
  height_ = p.height;
  dpi_ = p.dpi;
  safeArea_ = p.safeArea;
}

// Both factors come from the old size, so they are computed before it is overwritten; rejecting
// sizes of zero or less keeps these divisions valid. Halving "notch" to 540x1170 moves the safe
// area's y from 63 to 31.5. The dpi follows the width alone.
void Display::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  float sx = static_cast<float>(width) / static_cast<float>(width_);
  float sy = static_cast<float>(height) / static_cast<float>(height_);
  safeArea_ = {safeArea_.x * sx, safeArea_.y * sy, safeArea_.width * sx, safeArea_.height * sy};
  dpi_ *= sx;
  width_ = width;
  height_ = height;
}

int Screen::width() { return Scene::Current()->display().width(); }
int Screen::height() { return Scene::Current()->display().height(); }
float Screen::dpi() { return Scene::Current()->display().dpi(); }
Rect Screen::safeArea() { return Scene::Current()->display().safeArea(); }

}  // namespace engine
