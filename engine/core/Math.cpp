/*
 * Implements the rotation and matrix functions that are too long for the header. Quaternions are
 * normalized before they become angles or matrices, so rounding drift doesn't turn into scaling.
 * Matrices are used with column vectors, so in a product the right-hand factor acts first.
 * Degenerate input mostly gets a defined fallback, such as identity for a quaternion of almost no
 * length or a singular matrix.
 */
#include "engine/core/Math.h"

namespace engine {

// Uses half the angle, as unit quaternions do: 90 degrees about y gives about (0, 0.707, 0,
// 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = degrees * DEG2RAD * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float x, float y, float z) {
  Quat qx = AngleAxis(x, {1, 0, 0});
  Quat qy = AngleAxis(y, {0, 1, 0});
  Quat qz = AngleAxis(z, {0, 0, 1});
  // The rightmost factor acts first, so this turns about z, then x, then y. EulerAngles relies on
  // this order.
  return (qy * qx * qz).Normalized();
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;  // -0.00001 must read as 0, not 359.99999
  return r;
}

// Reads the angles back from matrix entries: -m12 is the sine of x, and the other two come from
// atan2 ratios in which the cosine of x cancels out.
Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries of R = Ry * Rx * Rz.
  Quat q = Normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can push the value just past 1, where asin would return NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // With x at 90 or -90 degrees, y and z turn about the same axis and only their combination is
    // known. It all goes to y: Euler(90, 30, 10) comes back as about (90, 20, 0), the same
    // rotation.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * RAD2DEG), Wrap360(ey * RAD2DEG), Wrap360(ez * RAD2DEG)};
}

// Cheaper than two quaternion products, but valid only for a unit quaternion, and nothing here
// normalizes it.
Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(u x v) + 2 u x (u x v)
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

// Turns at constant speed from a to b along the shorter way. Expects unit quaternions, since the
// dot product is used as a cosine.
Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quat b = bIn;
  float d = Dot(a, b);
  if (d < 0) {
    // b and -b are the same rotation, but a negative dot product means that going to b as given
    // would take the long way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) is close to 0 and the division below would be unstable;
  // a straight blend, normalized again, is close enough.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // fabs treats q and -q as the same rotation. The dot product is the cosine of half the angle:
  // 0.7071 gives 45, doubled to 90 degrees.
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

// Builds the product T * R * S directly: each rotation column is multiplied by one scale factor,
// so a point is scaled, then rotated, then moved. With scale 2, 90 degrees about y and t = (5, 0,
// 0), the point (1, 0, 0) lands on (5, 0, -2).
Mat4 Mat4::TRS(Vec3 t, const Quat& r, Vec3 s) {
  Quat q = r.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 o;
  o.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  o.at(1, 0) = (2 * (xy + wz)) * s.x;
  o.at(2, 0) = (2 * (xz - wy)) * s.x;
  o.at(0, 1) = (2 * (xy - wz)) * s.y;
  o.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  o.at(2, 1) = (2 * (yz + wx)) * s.y;
  o.at(0, 2) = (2 * (xz + wy)) * s.z;
  o.at(1, 2) = (2 * (yz - wx)) * s.z;
  o.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  o.at(0, 3) = t.x;
  o.at(1, 3) = t.y;
  o.at(2, 3) = t.z;
  return o;
}

// Maps the view depths z = -zNear and z = -zFar to -1 and 1 after the divide by w. With 1 and 3,
// m22 is -2 and m23 is -3, so z = -3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Mat4 o;
  float f = 1.0f / std::tan(fovYDeg * DEG2RAD * 0.5f);
  // A new Mat4 is the identity; its 1 at (3, 3) would otherwise be added to w.
  for (float& v : o.m) v = 0;
  o.at(0, 0) = f / aspect;
  o.at(1, 1) = f;
  o.at(2, 2) = (zFar + zNear) / (zNear - zFar);
  o.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
  o.at(3, 2) = -1;
  return o;
}

// Maps the box to -1..1 on each axis and keeps the identity's last row, so w stays 1. With l = 0
// and r = 800, x = 800 gives 2 - 1 = 1.
Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = -2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::LookRotation(Vec3 eye, const Quat& rot) {
  // Camera space looks down -z in GL; our cameras look along their local +z,
  // so the view matrix flips z (a mirror the renderer accounts for in its winding).
  Vec3 right = rot * Vec3{1, 0, 0};
  Vec3 up = rot * Vec3{0, 1, 0};
  Vec3 fwd = rot * Vec3{0, 0, 1};
  Mat4 v;
  v.at(0, 0) = right.x; v.at(0, 1) = right.y; v.at(0, 2) = right.z;
  v.at(1, 0) = up.x;    v.at(1, 1) = up.y;    v.at(1, 2) = up.z;
  v.at(2, 0) = -fwd.x;  v.at(2, 1) = -fwd.y;  v.at(2, 2) = -fwd.z;
  v.at(0, 3) = -Vec3::Dot(right, eye);
  v.at(1, 3) = -Vec3::Dot(up, eye);
  // Positive because the z row is already negated: a point 5 units ahead of the eye ends up at z =
  // -5.
  v.at(2, 3) = Vec3::Dot(fwd, eye);
  return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // A w of almost 0 has no finite point, so the coordinates are returned undivided.
  float w = std::fabs(r.w) > 1e-12f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  // w = 0 leaves out the translation, as suits directions.
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::Transposed() const {
  Mat4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.at(r, c) = at(c, r);
  return t;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (general 4x4).
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 o;
  // Too close to singular to divide by, so the identity is returned. A uniform scale of 1e-7 is
  // already caught: its determinant is 1e-21.
  if (std::fabs(det) < 1e-20f) return o;
  float id = 1.0f / det;
  for (int i = 0; i < 16; ++i) o.m[i] = inv[i] * id;
  return o;
}

}  // namespace engine
