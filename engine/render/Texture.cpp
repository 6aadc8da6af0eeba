/*
 * Keeps an image's bytes in memory together with the box of pixels changed since that box was last
 * collected. Both writers, SetPixels and UpdateRegion, finish in MarkDirty, which raises the
 * version and widens the box; TakeDirty hands the box over and empties it. A new texture starts
 * with its whole area dirty.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  t->pixels_.assign(static_cast<size_t>(width) * height * t->bytesPerPixel(), 0);
  t->id_ = g_nextTextureId.fetch_add(1);
  t->dirty_ = {0, 0, width, height};
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, TextureFormat format,
                                             std::vector<uint8_t> pixels) {
  if (width <= 0 || height <= 0) return nullptr;
  size_t bpp = format == TextureFormat::RGBA8 ? 4 : 1;
  if (pixels.size() != static_cast<size_t>(width) * height * bpp) return nullptr;
  std::shared_ptr<Texture> t = Create(width, height, format);
  // Needs no MarkDirty, because Create has already left the whole image dirty.
  t->pixels_ = std::move(pixels);
  return t;
}

bool Texture::SetPixels(const std::vector<uint8_t>& pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  MarkDirty({0, 0, width_, height_});
  return true;
}

void Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* src, int srcStride) {
  if (!src) return;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  const size_t bpp = static_cast<size_t>(bytesPerPixel());
  for (int row = y0; row < y1; ++row) {
    // Skips source rows and columns cut off at the top and left: with x = -2 and w = 5, x0 is 0,
    // x1 is 3 and each row is read from its third pixel.
    const uint8_t* from = src + static_cast<size_t>(row - y) * srcStride + (x0 - x) * bpp;
    uint8_t* to = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * bpp;
    std::memcpy(to, from, static_cast<size_t>(x1 - x0) * bpp);
  }
  MarkDirty({x0, y0, x1, y1});
}

void Texture::MarkDirty(Region r) {
  ++version_;
  // An empty box is replaced, not merged: its zero corners would stretch {10, 10, 12, 12} to {0,
  // 0, 12, 12}.
  if (dirty_.empty()) {
    dirty_ = r;
    return;
  }
  dirty_ = {std::min(dirty_.x0, r.x0), std::min(dirty_.y0, r.y0), std::max(dirty_.x1, r.x1),
            std::max(dirty_.y1, r.y1)};
}

Texture::Region Texture::TakeDirty() const {
  Region r = dirty_;
  dirty_ = {};
  return r;
}

}  // namespace engine
