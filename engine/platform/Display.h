#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A device the game is laid out for. The safe area is in screen pixels
// (origin bottom-left), the part of the screen not covered by a notch or bar.
struct DeviceProfile {
  std::string name;
  int width = 0;
  int height = 0;
  float dpi = 0;
  Rect safeArea;
};

// Display metrics of the screen the scene is shown on.
class Display {
 public:
  Display() { Apply(*FindProfile("phone")); }

  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  Rect safeArea() const { return safeArea_; }
  const std::string& profileName() const { return profile_; }

  void Apply(const DeviceProfile& profile);
  // The window changed size: the safe-area insets scale with it.
  void Resize(int width, int height);

  // "phone" 1080x1920, "notch" 1080x2340 with a notch, "tablet" 1600x2560.
  static const std::vector<DeviceProfile>& Profiles();
  static const DeviceProfile* FindProfile(std::string_view name);

 private:
  std::string profile_;
  int width_ = 0, height_ = 0;
  float dpi_ = 0;
  Rect safeArea_;
};

// Static access to the current scene's display, for game code.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
};

}  // namespace engine
