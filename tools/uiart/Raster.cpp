/*
 * Software painting on a buffer of floats. Fill, Shadow and Glow visit the whole picture, sample
 * the shape's distance at pixel centres, turn it into coverage and pass that to Blend, which
 * composites over what is already there, so the call order is the stacking order. ToRgba8 undoes
 * the premultiplication and WritePng stores its result.
 */
#include "tools/uiart/Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace uiart {

Rgba Rgba::Shade(float amount) const {
  if (amount >= 0) return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
  float k = 1 + amount;
  return {r * k, g * k, b * k, a};
}

Rgba Paint::At(float y) const {
  // Solid paints have y0 == y1 and leave here, which also keeps a zero span out of the division
  // below.
  if (y1 <= y0) return top;
  float t = std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
  return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
          top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
}

Raster::Raster(int width, int height)
    : width_(width),
      height_(height),
      px_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

// There is no bounds check: x and y must lie inside the picture.
void Raster::Blend(int x, int y, Rgba c, float coverage) {
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p =
      &px_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void Raster::Fill(const Sdf& shape, const Paint& paint, float opacity) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      // Half covered on the edge itself: a distance of -0.25 gives 0.75, and from half a pixel
      // either way it is full or nothing.
      float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cover > 0) Blend(x, y, paint.At(p.y), cover * opacity);
    }
}

void Raster::Shadow(const Sdf& shape, V2 offset, float softness, Rgba colour) {
  Sdf moved = Shift(shape, offset);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float d = moved({x + 0.5f, y + 0.5f});
      // A smooth step from full inside to nothing at `softness` outside.
      float t = std::clamp((d + softness * 0.5f) / (softness * 1.5f), 0.0f, 1.0f);
      // With softness 9 the fade runs from d = -4.5 (full) to d = 9 (nothing); on the edge t is
      // 1/3 and cover about 0.74.
      float cover = 1 - t * t * (3 - 2 * t);
      if (cover > 0) Blend(x, y, colour, cover);
    }
}

void Raster::Glow(const Sdf& shape, float reach, Rgba colour) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float d = shape({x + 0.5f, y + 0.5f});
      float t = std::clamp(d / reach, 0.0f, 1.0f);
      float cover = (1 - t) * (1 - t);
      if (cover > 0) Blend(x, y, colour, cover);
    }
}

std::vector<uint8_t> Raster::ToRgba8() const {
  std::vector<uint8_t> out(px_.size());
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    auto q = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    if (a <= 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
      continue;
    }
    // White at half coverage is stored as 0.5 in all four channels; dividing by alpha brings the
    // colour back to 1, so 255, beside an alpha of 128.
    out[i] = q(px_[i] / a);
    out[i + 1] = q(px_[i + 1] / a);
    out[i + 2] = q(px_[i + 2] / a);
    out[i + 3] = q(a);
  }
  return out;
}

bool Raster::WritePng(const std::string& path, std::string& error) const {
  std::vector<uint8_t> rgba = ToRgba8();
  if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void Raster::VerticalExtent(const Sdf& shape, int width, int height, float& y0, float& y1) {
  y0 = static_cast<float>(height);
  y1 = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2)
      if (shape({x + 0.5f, y + 0.5f}) < 0) {
        y0 = std::min(y0, static_cast<float>(y));
        y1 = std::max(y1, static_cast<float>(y + 1));
      }
  // No sample was inside: the zero span makes Paint::At return the top colour.
  if (y1 < y0) y0 = y1 = 0;
}

}  // namespace uiart
