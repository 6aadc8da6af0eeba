/*
 * Reduces world matrices to their 2D part and uses it to convert between world, screen and element
 * space.
 */
#include "engine/ui/UiGeometry.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

Affine2D Affine2D::FromMat4(const Mat4& m) {
  return {m.at(0, 0), m.at(1, 0), m.at(0, 1), m.at(1, 1), m.at(0, 3), m.at(1, 3)};
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2D::Invertible() const { return std::fabs(Determinant()) > 1e-12f; }

Affine2D Affine2D::Inverse() const {
  float det = Determinant();
  // A collapsed matrix gives all zeros, which sends every point to the origin; Invertible tells
  // that case apart.
  if (std::fabs(det) <= 1e-12f) return {0, 0, 0, 0, 0, 0};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is turned and scaled back too: scale 2 with tx 10 gives 0.5 and -5, so 30 maps back
  // to 10.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Vec2 UiGeometry::WorldToCanvasPosition(const Camera& camera, Vec3 world) {
  Vec3 s = camera.WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool UiGeometry::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                    Vec2& local) {
  Affine2D m = Affine2D::FromMat4(rect.transform().localToWorldMatrix());
  if (!m.Invertible()) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

std::pair<Vec2, Vec2> UiGeometry::SafeAreaAnchors(Rect canvas, Rect safe) {
  // The canvas must have a non-zero size. On a canvas 2000 high, a safe area from 100 to 1900
  // gives 0.05 and 0.95.
  Vec2 min{(safe.x - canvas.x) / canvas.width, (safe.y - canvas.y) / canvas.height};
  Vec2 max{(safe.x + safe.width - canvas.x) / canvas.width,
           (safe.y + safe.height - canvas.y) / canvas.height};
  return {min, max};
}

}  // namespace engine
