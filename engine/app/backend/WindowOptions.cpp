/*
 * Turns command-line text into window settings, writing each accepted value into the caller's
 * options as it goes, so a failure midway leaves the earlier ones changed. A single pass matches
 * each argument against the known names, takes the next argument as the value where one is needed,
 * and checks its form and range. The first bad value ends the pass with a message.
 */
#include "engine/app/backend/WindowOptions.h"

#include "engine/platform/Display.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

template <class T>
bool Number(const std::string& text, T& out) {
  // from_chars skips no leading spaces and ignores the locale. Requiring it to stop at the end
  // refuses trailing text too: "60fps" reads 60 but fails.
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

bool WindowOptions::ParseFps(const std::string& text, double& out) {
  double fps = 0;
  // from_chars accepts "nan" and "inf", and NaN would slip past both range comparisons, hence the
  // finite check.
  if (!Number(text, fps) || !std::isfinite(fps) || fps < 1 || fps > 1000) return false;
  out = fps;
  return true;
}

bool WindowOptions::Parse(int argc, char** argv, WindowOptions& out, std::vector<std::string>& rest,
                          std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      // Moves the loop's own index, so a value is not read again as an option.
      v = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--device") {
      if (!value(v)) return false;
      if (!Display::FindProfile(v)) {
        error = "unknown device '" + v + "' (phone, notch or tablet)";
        return false;
      }
      out.device = v;
    } else if (arg == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // "800x600" splits into 800 and 600, while "800x600x2" fails because "600x2" is not wholly a
      // number.
      if (x == std::string::npos || !Number(v.substr(0, x), w) || !Number(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        error = "--size wants WIDTHxHEIGHT, got '" + v + "'";
        return false;
      }
      out.width = w;
      out.height = h;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      out.screenshotPath = v;
    } else if (arg == "--after") {
      if (!value(v)) return false;
      double s = 0;
      if (!Number(v, s) || !std::isfinite(s) || s < 0 || s > 3600) {
        error = "--after wants seconds between 0 and 3600, got '" + v + "'";
        return false;
      }
      out.screenshotAfter = s;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      if (!Number(v, out.seed)) {
        error = "--seed wants a whole number, got '" + v + "'";
        return false;
      }
    } else if (arg == "--msaa") {
      if (!value(v)) return false;
      if (!Number(v, out.msaaSamples) || out.msaaSamples < 0 || out.msaaSamples > 16) {
        error = "--msaa wants 0 to 16, got '" + v + "'";
        return false;
      }
    } else if (arg == "--fps") {
      if (!value(v)) return false;
      if (!ParseFps(v, out.maxFps)) {
        error = "--fps wants frames per second between 1 and 1000, got '" + v + "'";
        return false;
      }
    } else if (arg == "--no-vsync") {
      out.vsync = false;
    } else {
      rest.push_back(arg);
    }
  }
  return true;
}

}  // namespace engine
