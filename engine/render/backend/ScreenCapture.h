#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads the frame just drawn and writes it as a PNG file.
class ScreenCapture {
 public:
  // RGBA pixels of the current read framebuffer, top row first, alpha forced opaque.
  // Needs the GL context.
  static std::vector<uint8_t> ReadPixels(int width, int height);
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string& error);
};

}  // namespace engine
