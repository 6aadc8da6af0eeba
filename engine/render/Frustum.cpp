/*
 * Extracts six planes from a view-projection matrix and tests spheres against them. The
 * constructor scales each plane to a unit normal, so that the plane equation in Intersects() gives
 * a true distance to compare with the radius.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vec4 a, Vec4 b, float s) {
    return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
  };
  // Clip space keeps -w <= x, y, z <= w: each bound is one plane (row3 +- row_i).
  planes_[0] = add(r3, r0, 1);
  planes_[1] = add(r3, r0, -1);
  planes_[2] = add(r3, r1, 1);
  planes_[3] = add(r3, r1, -1);
  planes_[4] = add(r3, r2, 1);
  planes_[5] = add(r3, r2, -1);
  for (Vec4& p : planes_) {
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
  }
}

// Conservative: a sphere beyond a corner but not wholly behind any single plane still passes.
bool Frustum::Intersects(Vec3 c, float radius) const {
  for (const Vec4& p : planes_)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  return true;
}

}  // namespace engine
