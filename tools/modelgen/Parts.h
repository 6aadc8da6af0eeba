#pragma once

#include "tools/modelgen/MeshBuilder.h"
#include "tools/modelgen/Palette.h"

namespace modelgen::parts {

// Point on the ellipsoid (centre, radii) in direction `dir`, and the surface normal there.
struct SurfacePoint {
  Vec3 pos;
  Vec3 normal;
};
SurfacePoint OnEllipsoid(Vec3 centre, Vec3 radii, Vec3 dir);

// Point on the upper half of the ellipsoid above the floor position (x, z) relative to the
// centre, for placing faces and patterns seen from above.
SurfacePoint OnTop(Vec3 centre, Vec3 radii, float x, float z);

// A flat disc (hexagon by default) laid on a surface, lifted a little along the normal.
void Spot(MeshBuilder& mb, const SurfacePoint& at, float r, Color c, int sides = 6,
          float lift = 0.01f);
// A cartoon eye: white ball with a dark pupil facing `look`.
void Eye(MeshBuilder& mb, Vec3 pos, float r, Vec3 look, Color white = pal::WHITE,
         Color pupil = pal::BLACK);
// A pointed leaf shape `length` long along +z, for Extrude or Decal.
Outline LeafOutline(float length, float width, int n = 4);
// A thin leaf from `base` pointing at `angleDeg` in the floor plane (0 = +x, anticlockwise),
// tilted up by `riseDeg`.
void Leaf(MeshBuilder& mb, Vec3 base, float length, float width, float angleDeg, Color c,
          float riseDeg = 0, float thickness = 0.05f);
// A smile: an arc of a ring lying on a surface.
void Smile(MeshBuilder& mb, const SurfacePoint& at, float r, float thickness, Color c,
           float spinDeg = 0);

// A thin painted line on a sphere (centre, radius) following dir(t) for t in [t0, t1], made
// of `n` short flat strips, for seams and stripes.
void SphereLine(MeshBuilder& mb, Vec3 centre, float radius, const std::function<Vec3(float)>& dir,
                float t0, float t1, int n, float width, Color c);
// A cut gem lying table up: a pointed pavilion below the girdle outline, a girdle band, a
// crown rising to a smaller table. Facets alternate between `a` and `b`.
void Gem(MeshBuilder& mb, const Outline& girdle, float depth, float band, float crown,
         float tableScale, Color a, Color b, Color table, const Xform& xf = {});
// A wheel turning about z: a tyre with a hub disc on its outer face (`side` +1 or -1).
void Wheel(MeshBuilder& mb, Vec3 centre, float r, float width, Color tyre, Color hub, float side,
           int segments = 8);

}  // namespace modelgen::parts
