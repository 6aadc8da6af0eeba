#pragma once

#include "tools/modelgen/Xform.h"

#include <array>
#include <functional>
#include <vector>

namespace modelgen {

// A closed 2D outline in the floor plane: Vec2(x, z), seen from above with x to the right
// and z up the screen. The factories return anticlockwise outlines without repeated end
// points; extrusions and decals accept either direction.
using Outline = std::vector<Vec2>;

namespace outline {

Outline Circle(float r, int n, float phaseDeg = 0);
Outline Ellipse(float rx, float rz, int n, float phaseDeg = 0);
Outline RoundedRect(float w, float h, float radius, int cornerSegments);
// A `points`-pointed star with one tip straight up (+z).
Outline Star(int points, float rOuter, float rInner);
Outline Heart(float width, int n);
// A crescent: the circle (0, 0, r) minus the circle (offset, 0, rCut), as a thin moon.
Outline Crescent(float r, float offset, float rCut, int n);
// r(angle in radians), sampled at n angles starting on +x.
Outline Radial(int n, const std::function<float(float)>& r);
// Half of a shape right of the z axis, from top to bottom; mirrored into a whole outline.
Outline MirrorX(const std::vector<Vec2>& rightHalf);
// Part of a ring between two angles (degrees, anticlockwise from +x).
Outline RingSector(float rInner, float rOuter, float fromDeg, float toDeg, int n);
// Corner cutting: each pass rounds every corner and doubles the point count.
Outline Smooth(const Outline& o, int passes);
// Every edge split into `parts` equal pieces (corners kept), for finer bevels and shading.
Outline Subdivide(const Outline& o, int parts);
// The boundary of a union of circles (x, z, r), as seen from the origin, which must see all
// of it (true for blobby shapes like clouds and paws centred on the origin).
Outline CircleUnion(const std::vector<std::array<float, 3>>& circles, int n);
// The part of a convex outline between two z values (to build striped flat things).
Outline ClipZ(const Outline& o, float zMin, float zMax);
// n points spread evenly along the outline's length (keeps bevels free of folds).
Outline Resample(const Outline& o, int n);
Outline Transformed(const Outline& o, float scaleX, float scaleZ, float dx = 0, float dz = 0);

float SignedArea(const Outline& o);
Outline Anticlockwise(const Outline& o);
// Every edge moved inwards by d (mitred, with spikes limited), for bevels.
Outline Inset(const Outline& o, float d);
// Ear clipping of a simple polygon into anticlockwise triangles (indices into `o`).
std::vector<std::array<int, 3>> Triangulate(const Outline& o);

}  // namespace outline

}  // namespace modelgen
