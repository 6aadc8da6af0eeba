#pragma once

#include "tools/modelgen/Outline.h"
#include "tools/modelgen/Xform.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace modelgen {

using engine::Color;

struct Tri {
  Vec3 p[3];
  Color colour;
  Vec3 Normal() const { return Vec3::Cross(p[1] - p[0], p[2] - p[0]).Normalized(); }
  Vec3 Centroid() const { return (p[0] + p[1] + p[2]) / 3.0f; }
};

// Collects the flat-coloured triangles of one model from procedural primitives.
//
// Every primitive is made in its own local frame, each face turned to point away from the
// primitive's inside, and then placed by an Xform; a mirroring placement has its winding
// reversed so that Cross(b - a, c - a) still points out of the surface (the engine
// convention). Decals are flat one-sided polygons facing local +y.
class MeshBuilder {
 public:
  // Centred box.
  void Box(Vec3 size, Color c, const Xform& xf = {});
  // Centred ellipsoid; `rings` bands from pole to pole (poles on y).
  void Sphere(Vec3 radii, int segments, int rings, Color c, const Xform& xf = {});
  // Along y, centred; rTop = 0 makes a cone. `phaseDeg` turns the facets.
  void Cylinder(float rBottom, float rTop, float height, int segments, Color c,
                const Xform& xf = {}, float phaseDeg = 0);
  // In the xz plane around y; an arc below 360 degrees starts on +x and is capped.
  void Torus(float major, float minor, int segments, int sides, Color c, const Xform& xf = {},
             float arcDeg = 360, float fromDeg = 0);
  // Along y: a cylinder of `length` with hemispheres on both ends.
  void Capsule(float r, float length, int segments, Color c, const Xform& xf = {});
  // Surface of revolution around y from (radius, y) points listed bottom to top; ends with
  // a radius above zero are closed by flat caps.
  // `bands`, when given, paints profile segment i with bands[i % size].
  void Lathe(const std::vector<Vec2>& profile, int segments, Color c, const Xform& xf = {},
             float phaseDeg = 0, const std::vector<Color>& bands = {});
  // Solid ring of revolution around y: a closed anticlockwise (radius, y) loop swept round,
  // like a nut, a tyre or a rim.
  void LatheLoop(const std::vector<Vec2>& loop, int segments, Color c, const Xform& xf = {},
                 float phaseDeg = 0);
  // Prism of the outline from y = 0 to `height`, with optional bevelled edges. The top
  // face and bevels get `cap`, the walls `side`.
  void Extrude(const Outline& o, float height, Color side, Color cap, float bevel = 0,
               const Xform& xf = {});
  // A round tube along a path with one radius per point (or a single radius), capped.
  // `bands`, when given, paints path segment i with bands[i % size].
  void Tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides, Color c,
            const Xform& xf = {}, const std::vector<Color>& bands = {});
  // Flat one-sided polygon at y = 0 facing +y.
  void Decal(const Outline& o, Color c, const Xform& xf = {});

  // One triangle, turned so that its face points along `outward`.
  void Facet(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 outward);

  // Moves every vertex of the triangles made since `mark`.
  void Deform(size_t mark, const std::function<Vec3(Vec3)>& f);
  // Repaints triangles made since `mark`: f(centroid, normal) returns the new colour or
  // nothing to keep the old one.
  void Recolour(size_t mark, const std::function<std::optional<Color>(Vec3, Vec3)>& f);
  // Mirror copy (x -> -x) of the triangles made since `mark`.
  void MirrorCopyX(size_t mark);

  size_t Mark() const { return tris_.size(); }
  const std::vector<Tri>& Triangles() const { return tris_; }
  std::vector<Tri>& Triangles() { return tris_; }

 private:
  void Add(Vec3 a, Vec3 b, Vec3 c, Color col);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col);
  // Reverses the winding of the triangles made since `mark`.
  void Flip(size_t mark);
  void PlaceAndOrient(size_t mark, const Xform& xf);

  std::vector<Tri> tris_;
};

}  // namespace modelgen
