#pragma once

#include "engine/core/Math.h"

#include <utility>

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// The 2D part of a UI element's world matrix: UI elements live on the z = 0 plane and
// turn only about z, so x' = a x + c y + tx, y' = b x + d y + ty. Kept apart from Mat4
// because a flat scale (z = 0, which the game uses on flying stars) makes the 4x4
// matrix singular while the 2D part is still invertible.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D FromMat4(const Mat4& m);
  static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this * other (other applied first).
  Affine2D operator*(const Affine2D& o) const;
  float Determinant() const { return a * d - b * c; }
  bool Invertible() const;
  Affine2D Inverse() const;
  // No rotation or shear: a rectangle stays an axis-aligned rectangle.
  bool AxisAligned() const { return b == 0 && c == 0; }
};

// Conversions between the 3D world, the screen and UI rectangles.
class UiGeometry {
 public:
  // UI world space is screen pixels, so a world point's UI position is its screen point.
  static Vec2 WorldToCanvasPosition(const Camera& camera, Vec3 world);
  // Screen point -> point in `rect`'s own space (origin at its pivot). False when
  // the rectangle is degenerate.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                 Vec2& local);
  // Anchors that make a full-parent panel cover `safeArea` of a canvas covering
  // `canvasPixels` (both in screen pixels).
  static std::pair<Vec2, Vec2> SafeAreaAnchors(Rect canvasPixels, Rect safeArea);
};

}  // namespace engine
