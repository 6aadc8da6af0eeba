#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// How the game's window is opened and run.
struct WindowOptions {
  std::string title = "Twinfall";
  std::string device = "phone";  // display profile: phone, notch, tablet
  // Window size in pixels; 0 keeps the profile's aspect at half its size (540 x 960 for
  // the phone), made smaller when that does not fit the screen.
  int width = 0;
  int height = 0;
  bool vsync = true;
  // Frames per second at most, vsync or not; 0: the display's refresh rate (60 when the
  // display does not tell).
  double maxFps = 0;
  // The bars around the game when the window is narrower or wider than the aspects the
  // game is laid out for (see Letterbox).
  Color barColor = Color::Black();
  // Multisampling of the 3D scene: 0 off, N samples, or AUTO_MSAA: 4 samples, except on
  // a software rasteriser outside screenshot mode, where it would halve the frame rate.
  static constexpr int AUTO_MSAA = -1;
  int msaaSamples = AUTO_MSAA;
  uint64_t seed = 1;
  // Screenshot mode: step on the fixed 1/60 s clock until `screenshotAfter` seconds of
  // simulated time, draw that frame, write it to `screenshotPath` and stop.
  std::string screenshotPath;
  double screenshotAfter = 0;
  // When set, the screenshot is of the frame after the first step at which this answers
  // true (`screenshotAfter` is then the bound on simulated time: past it the run fails).
  std::function<bool()> screenshotWhen;

  // Reads --device NAME, --size WxH, --screenshot FILE, --after SECONDS, --seed N,
  // --msaa N, --fps N and --no-vsync from the arguments; anything else is left in `rest`.
  // False with a message in `error` for a missing or malformed value.
  static bool Parse(int argc, char** argv, WindowOptions& out, std::vector<std::string>& rest,
                    std::string& error);
  // A frame-rate cap from 1 to 1000; false for anything else.
  static bool ParseFps(const std::string& text, double& out);
};

}  // namespace engine
