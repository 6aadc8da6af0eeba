/*
 * Turns the framebuffer's pixels into a top-down RGBA buffer and encodes such a buffer as PNG; the
 * two steps share no state, so the caller passes the same size to both.
 */
#include "engine/render/backend/ScreenCapture.h"

#include "engine/render/backend/GLHeader.h"
#include <stb_image_write.h>

#include <algorithm>

namespace engine {

std::vector<uint8_t> ScreenCapture::ReadPixels(int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL rows start at the bottom; image files start at the top.
  std::vector<uint8_t> out(bottomUp.size());
  // With a height of 3, output row 0 comes from GL row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, out.data() + y * row);
  // Blending can leave any alpha in the framebuffer, which would make the picture see-through.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

bool ScreenCapture::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                             std::string& error) {
  // The encoder reads height rows of width * 4 bytes, so the buffer must match exactly.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "no pixels to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
