#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace modelgen {

using engine::Vec2;
using engine::Vec3;

// Affine placement of a primitive: a 3x3 linear part and a translation. Compose with `*`,
// rightmost first: T(...) * Ry(30) * S(2) scales, then turns, then moves. Angles are in
// degrees; Ry turns +x towards +z, which is anticlockwise when seen from above.
struct Xform {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t;

  Vec3 Point(Vec3 p) const { return Dir(p) + t; }
  Vec3 Dir(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Xform operator*(const Xform& o) const {
    Xform r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = Point(o.t);
    return r;
  }

  static Xform T(float x, float y, float z) {
    Xform r;
    r.t = {x, y, z};
    return r;
  }
  static Xform T(Vec3 v) { return T(v.x, v.y, v.z); }
  static Xform S(float x, float y, float z) {
    Xform r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
  }
  static Xform S(float s) { return S(s, s, s); }
  // Turns local +y onto `normal` and moves the origin to `pos`, to stick parts on surfaces.
  static Xform Facing(Vec3 pos, Vec3 normal, float spinDeg = 0) {
    const Vec3 n = normal.Normalized();
    // On walls, local x runs along the floor and local z points up; elsewhere local z leans
    // towards +z (up the screen).
    const Vec3 ref = std::fabs(n.y) < 0.5f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const Vec3 x = Vec3::Cross(n, ref).Normalized();
    const Vec3 z = Vec3::Cross(x, n);
    Xform r;
    const Vec3 cols[3] = {x, n, z};
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) r.m[row][c] = cols[c][row];
    r.t = pos;
    return r * Ry(spinDeg);
  }
  static Xform Rx(float deg) { return Rotation(1, 2, deg); }
  static Xform Ry(float deg) { return Rotation(0, 2, deg); }
  static Xform Rz(float deg) { return Rotation(0, 1, deg); }

 private:
  // Turns axis `a` towards axis `b`.
  static Xform Rotation(int a, int b, float deg) {
    Xform r;
    const float c = std::cos(deg * engine::DEG2RAD), s = std::sin(deg * engine::DEG2RAD);
    r.m[a][a] = c;
    r.m[b][b] = c;
    r.m[b][a] = s;
    r.m[a][b] = -s;
    return r;
  }
};

}  // namespace modelgen
