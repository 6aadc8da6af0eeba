#pragma once

#include "tools/uiart/Sdf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uiart {

// A colour with straight alpha, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
  static Rgba Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
  }
  Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Towards white (amount > 0) or black (amount < 0).
  Rgba Shade(float amount) const;
};

// How a shape is filled: a vertical gradient from `top` at y0 to `bottom` at y1 (pixels),
// or one colour when both are the same.
struct Paint {
  Rgba top, bottom;
  float y0 = 0, y1 = 0;
  static Paint Solid(Rgba c) { return {c, c, 0, 0}; }
  static Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) { return {top, bottom, y0, y1}; }
  Rgba At(float y) const;
};

// A picture being drawn: shapes are composited in order ("over"), with premultiplied
// colours inside and straight alpha on the way out.
class Raster {
 public:
  Raster(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Covers the inside of `shape` (one pixel of anti-aliasing at the edge).
  void Fill(const Sdf& shape, const Paint& paint, float opacity = 1);
  // A soft shadow of `shape`, moved by `offset`, blurred over `softness` pixels.
  void Shadow(const Sdf& shape, V2 offset, float softness, Rgba colour);
  // A soft glow falling off from the shape's edge outwards over `reach` pixels.
  void Glow(const Sdf& shape, float reach, Rgba colour);

  // 8-bit RGBA, straight alpha, rows from the top.
  std::vector<uint8_t> ToRgba8() const;
  bool WritePng(const std::string& path, std::string& error) const;

  // Rows of the shape's inside (for gradients that span exactly the shape).
  static void VerticalExtent(const Sdf& shape, int width, int height, float& y0, float& y1);

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int width_, height_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace uiart
