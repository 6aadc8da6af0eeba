/*
 * Adds ready-made details such as spots, eyes, leaves, smiles, seams, gems and wheels to a
 * MeshBuilder owned by the caller. Surface details start from a SurfacePoint, a position with its
 * normal, which Xform::Facing turns into a frame whose local y points away from the surface. A
 * flat outline is then laid in that frame, a little above the surface so that the two do not
 * coincide.
 */
#include "tools/modelgen/Parts.h"

#include <cmath>

namespace modelgen::parts {

using X = Xform;

// `dir` is normalised and then stretched by the radii, so on an uneven ellipsoid the point is not
// straight along `dir`: radii (2, 1, 1) and dir (1, 1, 0) give (1.41, 0.71, 0). The normal divides
// by the radii instead, which keeps it perpendicular to the surface.
SurfacePoint OnEllipsoid(Vec3 centre, Vec3 radii, Vec3 dir) {
  const Vec3 d = dir.Normalized();
  return {centre + Vec3::Scale(d, radii),
          Vec3(d.x / radii.x, d.y / radii.y, d.z / radii.z).Normalized()};
}

SurfacePoint OnTop(Vec3 centre, Vec3 radii, float x, float z) {
  const float u = x / radii.x, w = z / radii.z;
  // Outside the footprint the height is clamped to 0, and OnEllipsoid then pulls the point back to
  // the rim: x = 3 on a radius of 2 ends at 2.
  const float y = std::sqrt(std::max(1 - u * u - w * w, 0.0f));
  return OnEllipsoid(centre, radii, {u, y, w});
}

void Spot(MeshBuilder& mb, const SurfacePoint& at, float r, Color c, int sides, float lift) {
  mb.Decal(outline::Circle(r, sides, 90.0f / sides), c,
           Xform::Facing(at.pos + at.normal * lift, at.normal));
}

void Eye(MeshBuilder& mb, Vec3 pos, float r, Vec3 look, Color white, Color pupil) {
  mb.Sphere({r, r, r}, 6, 4, white, Xform::T(pos));
  Spot(mb, OnEllipsoid(pos, {r, r, r}, look), r * 0.55f, pupil, 6, r * 0.04f);
}

// The sine closes the shape at both ends, and the exponent 0.8 moves the widest place to about
// 0.42 of the length from z = 0. The default n = 4 yields 8 points once mirrored.
Outline LeafOutline(float length, float width, int n) {
  std::vector<Vec2> half;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n;  // 1 at the tip, 0 at the base
    const float z = length * (1 - t);
    const float x = width / 2 * std::sin(engine::PI * std::pow(1 - t, 0.8f));
    half.push_back({x, z});
  }
  return outline::MirrorX(half);
}

void Leaf(MeshBuilder& mb, Vec3 base, float length, float width, float angleDeg, Color c,
          float riseDeg, float thickness) {
  // The leaf outline points along +z; turn it to point along +x first.
  mb.Extrude(LeafOutline(length, width), thickness, c, c, 0,
             Xform::T(base) * Xform::Ry(angleDeg) * Xform::Rz(riseDeg) * Xform::Ry(-90) *
                 Xform::T(0, -thickness / 2, 0));
}

void Smile(MeshBuilder& mb, const SurfacePoint& at, float r, float thickness, Color c,
           float spinDeg) {
  mb.Decal(
      outline::RingSector(r - thickness, r, 200, 340, 6), c,
      Xform::Facing(at.pos + at.normal * 0.012f, at.normal, spinDeg) * Xform::T(0, 0, r * 0.6f));
}

void SphereLine(MeshBuilder& mb, Vec3 centre, float radius, const std::function<Vec3(float)>& dir,
                float t0, float t1, int n, float width, Color c) {
  for (int i = 0; i < n; ++i) {
    const Vec3 a = centre + dir(t0 + (t1 - t0) * i / n).Normalized() * radius;
    const Vec3 b = centre + dir(t0 + (t1 - t0) * (i + 1) / n).Normalized() * radius;
    // The chord's middle dips below the sphere, and the lift of 3 percent of the radius makes up
    // for it while a step spans less than about 28 degrees.
    const Vec3 mid = (a + b) * 0.5f;
    const Vec3 normal = (mid - centre).Normalized();
    // Facing() puts the strip's local x along cross(normal, ref); turn it onto the path.
    const X frame = X::Facing(mid + normal * (radius * 0.03f), normal);
    const Vec3 lx = frame.Dir({1, 0, 0}), lz = frame.Dir({0, 0, 1});
    const Vec3 t = b - a;
    const float spin = std::atan2(Vec3::Dot(t, lz), Vec3::Dot(t, lx)) * engine::RAD2DEG;
    // The extra 8 percent makes neighbouring strips overlap, hiding gaps at the bends.
    const float len = t.Length() * 1.08f;
    mb.Decal(outline::RoundedRect(len, width, width * 0.2f, 1), c, frame * X::Ry(spin));
  }
}

void Gem(MeshBuilder& mb, const Outline& girdleIn, float depth, float band, float crown,
         float tableScale, Color a, Color b, Color table, const Xform& xf) {
  // The mark must be taken before the first facet, because it tells Deform() at the end which
  // geometry `xf` should place.
  const size_t mark = mb.Mark();
  const Outline g = outline::Anticlockwise(girdleIn);
  const size_t n = g.size();
  const Vec3 culet(0, -depth, 0);
  auto at = [&](size_t i, float y, float s) { return Vec3(g[i % n].x * s, y, g[i % n].y * s); };
  for (size_t i = 0; i < n; ++i) {
    // The colours alternate by edge number, so they alternate all the way round only if the girdle
    // has an even number of points.
    const Color c = (i % 2) ? b : a;
    const Color d = (i % 2) ? a : b;
    const Vec3 mid = (at(i, 0, 1) + at(i + 1, 0, 1)) * 0.5f;
    const Vec3 radial(mid.x, 0, mid.z);
    mb.Facet(culet, at(i, 0, 1), at(i + 1, 0, 1), c, radial - Vec3(0, 0.3f, 0));
    mb.Facet(at(i, 0, 1), at(i + 1, 0, 1), at(i + 1, band, 1), d, radial);
    mb.Facet(at(i, 0, 1), at(i + 1, band, 1), at(i, band, 1), d, radial);
    const float top = band + crown;
    mb.Facet(at(i, band, 1), at(i + 1, band, 1), at(i + 1, top, tableScale), c,
             radial + Vec3(0, 0.3f, 0));
    mb.Facet(at(i, band, 1), at(i + 1, top, tableScale), at(i, top, tableScale), c,
             radial + Vec3(0, 0.3f, 0));
  }
  Outline t;
  for (const Vec2& p : g) t.push_back(p * tableScale);
  mb.Decal(t, table, Xform::T(0, band + crown, 0));
  mb.Deform(mark, [&](Vec3 p) { return xf.Point(p); });
}

void Wheel(MeshBuilder& mb, Vec3 centre, float r, float width, Color tyre, Color hub, float side,
           int segments) {
  mb.Cylinder(r, r, width, segments, tyre, Xform::T(centre) * Xform::Rx(90), 180.0f / segments);
  Spot(mb, {centre + Vec3(0, 0, side * width / 2), Vec3(0, 0, side)}, r * 0.5f, hub, 6, 0.01f);
}

}  // namespace modelgen::parts
