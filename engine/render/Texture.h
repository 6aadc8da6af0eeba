#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFormat {
  RGBA8,  // colour with straight (not premultiplied) alpha
  R8,     // one channel: coverage of glyph atlases and masks
};

// Pixels in memory that the renderer turns into a GPU texture (a sprite, a glyph atlas).
// Row 0 is the top row of the image, as image files and font rasterisers deliver it.
// Changes bump version() and widen the dirty region, which the GL backend uploads
// before the next frame that uses the texture; headless, the pixels simply stay here.
class Texture {
 public:
  struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open pixel box
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };

  // A texture of the given size, every byte 0 (transparent).
  static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format);
  // Null when `pixels` does not hold exactly width * height pixels of that format.
  static std::shared_ptr<Texture> FromPixels(int width, int height, TextureFormat format,
                                             std::vector<uint8_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // Smooth sampling (sprites, text) or nearest (pixel art, lookup tables).
  bool linearFilter = true;

  // Replaces every pixel; false (and no change) when the size does not match.
  bool SetPixels(const std::vector<uint8_t>& pixels);
  // Copies a w x h block of rows `srcStride` bytes apart to (x, y); parts outside the
  // texture are cut off.
  void UpdateRegion(int x, int y, int w, int h, const uint8_t* src, int srcStride);

  // The part changed since the last TakeDirty (the whole texture after creation).
  Region dirty() const { return dirty_; }
  Region TakeDirty() const;

 private:
  Texture() = default;
  void MarkDirty(Region r);

  int width_ = 0, height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  std::vector<uint8_t> pixels_;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
  mutable Region dirty_;
};

}  // namespace engine
