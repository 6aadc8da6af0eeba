/*
 * Makes the triangles of basic shapes and appends them to one list. A shape notes the list's size
 * as its mark, adds triangles in its own local frame, turns them by comparing their winding with a
 * rough outward direction, and finally has PlaceAndOrient move everything after the mark. Corner
 * order inside the loops is thus free, but the outward direction must be right. Sphere, Cylinder
 * and Capsule only prepare a profile for Lathe. The editing methods at the end work on the same
 * tail of the list, from a mark the caller took earlier.
 */
#include "tools/modelgen/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace modelgen {

namespace {

constexpr float TAU = 2.0f * engine::PI;

// Only the sign is used: it is negative when the placement mirrors, as a scale of -1 on x alone
// does, and positive again when two axes are mirrored.
float Determinant(const Xform& x) {
  const auto& m = x.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Expects a unit vector. Crossing with y fails when v is almost parallel to it, so a steep v is
// crossed with x instead.
Vec3 Perpendicular(Vec3 v) {
  Vec3 other = std::fabs(v.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return Vec3::Cross(v, other).Normalized();
}

}  // namespace

void MeshBuilder::Add(Vec3 a, Vec3 b, Vec3 c, Color col) {
  Tri t;
  t.p[0] = a;
  t.p[1] = b;
  t.p[2] = c;
  t.colour = col;
  tris_.push_back(t);
}

// Corners must go round the quad, as it is split along a-c. It appends exactly two triangles,
// which Box counts on.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
  Add(a, b, c, col);
  Add(a, c, d, col);
}

namespace {
// Turns a triangle so that its face points along `outward`.
void Orient(Tri& t, Vec3 outward) {
  // Only the sign matters, so `outward` need not have unit length. At exactly zero, as for a
  // triangle without area, the winding stays as it is.
  if (Vec3::Dot(Vec3::Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]), outward) < 0)
    std::swap(t.p[1], t.p[2]);
}
}  // namespace

void MeshBuilder::Flip(size_t mark) {
  for (size_t i = mark; i < tris_.size(); ++i) std::swap(tris_[i].p[1], tris_[i].p[2]);
}

// Call once per shape, after its last triangle has been turned in the local frame; a second call
// would move the points twice.
void MeshBuilder::PlaceAndOrient(size_t mark, const Xform& xf) {
  for (size_t i = mark; i < tris_.size(); ++i)
    for (Vec3& p : tris_[i].p) p = xf.Point(p);
  // A mirroring placement turns every face inside out; turn them back.
  if (Determinant(xf) < 0) Flip(mark);
}

void MeshBuilder::Box(Vec3 size, Color c, const Xform& xf) {
  const size_t mark = Mark();
  const Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n;
      n[axis] = static_cast<float>(sign);
      // The two axes that span the face: for axis 1 (y) they are 2 (z) and 0 (x).
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 corner[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = sign * h[axis];
        corner[k][u] = su[k] * h[u];
        corner[k][v] = sv[k] * h[v];
      }
      Quad(corner[0], corner[1], corner[2], corner[3], c);
      // The last two triangles are the halves of the quad just added.
      Orient(tris_[tris_.size() - 2], n);
      Orient(tris_[tris_.size() - 1], n);
    }
  }
  PlaceAndOrient(mark, xf);
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments, Color base, const Xform& xf,
                        float phaseDeg, const std::vector<Color>& bands) {
  const size_t mark = Mark();
  const size_t k = profile.size();
  auto point = [&](size_t i, int j) {
    const float a = TAU * j / segments + phaseDeg * engine::DEG2RAD;
    return Vec3(profile[i].x * std::cos(a), profile[i].y, profile[i].x * std::sin(a));
  };
  for (size_t i = 0; i + 1 < k; ++i) {
    // A ring of almost no radius is a single point, so the quads beside it shrink to one triangle
    // each; a segment with both ends on the axis has no surface at all.
    const bool apexLow = profile[i].x < 1e-6f, apexHigh = profile[i + 1].x < 1e-6f;
    if (apexLow && apexHigh) continue;
    const Color c = bands.empty() ? base : bands[i % bands.size()];
    for (int j = 0; j < segments; ++j) {
      Vec3 a = point(i, j), b = point(i + 1, j), cc = point(i + 1, j + 1), d = point(i, j + 1);
      // Outward: away from the axis, tilted by the slope of the profile.
      const float mid = TAU * (j + 0.5f) / segments + phaseDeg * engine::DEG2RAD;
      const Vec2 slope = profile[i + 1] - profile[i];
      const Vec3 radial(std::cos(mid), 0, std::sin(mid));
      // The profile's slope turned a quarter: from (2, 0) to (1, 3) the slope is (-1, 3), giving 3
      // outward and 1 up, as on a cone. It points outward only because the profile runs from
      // bottom to top.
      const Vec3 outward = radial * slope.y - Vec3(0, 1, 0) * slope.x;
      if (apexLow) {
        Add(a, b, cc, c);
      } else if (apexHigh) {
        Add(a, b, d, c);
      } else {
        Add(a, b, cc, c);
        Orient(tris_.back(), outward);
        Add(a, cc, d, c);
      }
      Orient(tris_.back(), outward);
    }
  }
  // Flat caps for open ends.
  auto cap = [&](size_t i, float dir) {
    if (profile[i].x < 1e-6f) return;
    // A cap takes the colour of the segment it touches: segment 0 at the start, and k - 2, the
    // last one, at the end.
    const size_t band = i == 0 ? 0 : k - 2;
    const Color c = bands.empty() ? base : bands[band % bands.size()];
    // A fan from the ring's first point; six segments give four triangles.
    for (int j = 1; j + 1 < segments; ++j) {
      Add(point(i, 0), point(i, j), point(i, j + 1), c);
      Orient(tris_.back(), Vec3(0, dir, 0));
    }
  };
  cap(0, -1);
  cap(k - 1, 1);
  PlaceAndOrient(mark, xf);
}

// Like Lathe, but the point index wraps, so the last point joins the first and no caps are needed.
// The loop has to run anticlockwise: an edge going up then faces away from the axis, and one going
// down faces towards it, as the wall of a hole should.
void MeshBuilder::LatheLoop(const std::vector<Vec2>& loop, int segments, Color c, const Xform& xf,
                            float phaseDeg) {
  const size_t mark = Mark();
  const size_t k = loop.size();
  auto point = [&](size_t i, int j) {
    const float a = TAU * j / segments + phaseDeg * engine::DEG2RAD;
    const Vec2& p = loop[i % k];
    return Vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
  };
  for (size_t i = 0; i < k; ++i) {
    const Vec2 slope = loop[(i + 1) % k] - loop[i];
    for (int j = 0; j < segments; ++j) {
      const float mid = TAU * (j + 0.5f) / segments + phaseDeg * engine::DEG2RAD;
      const Vec3 radial(std::cos(mid), 0, std::sin(mid));
      const Vec3 outward = radial * slope.y - Vec3(0, 1, 0) * slope.x;
      Vec3 a = point(i, j), b = point(i + 1, j), cc = point(i + 1, j + 1), d = point(i, j + 1);
      Add(a, b, cc, c);
      Orient(tris_.back(), outward);
      Add(a, cc, d, c);
      Orient(tris_.back(), outward);
    }
  }
  PlaceAndOrient(mark, xf);
}

void MeshBuilder::Sphere(Vec3 radii, int segments, int rings, Color c, const Xform& xf) {
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = engine::PI * i / rings;
    profile.push_back({std::sin(t), -std::cos(t)});
  }
  // In float, the sine of PI is a hair off zero; setting both ends puts the poles exactly on the
  // axis.
  profile.front().x = 0;
  profile.back().x = 0;
  Lathe(profile, segments, c, xf * Xform::S(radii.x, radii.y, radii.z));
}

void MeshBuilder::Cylinder(float rBottom, float rTop, float height, int segments, Color c,
                           const Xform& xf, float phaseDeg) {
  Lathe({{rBottom, -height / 2}, {rTop, height / 2}}, segments, c, xf, phaseDeg);
}

// The profile is a quarter arc up from the bottom pole and another up to the top pole; the segment
// that joins them is the straight wall. With r = 1 and length = 2 it runs from y = -2 to y = 2.
void MeshBuilder::Capsule(float r, float length, int segments, Color c, const Xform& xf) {
  std::vector<Vec2> profile;
  const int quarter = 3;
  for (int i = 0; i <= quarter; ++i) {
    const float t = engine::PI / 2 * i / quarter;
    profile.push_back({r * std::sin(t), -length / 2 - r * std::cos(t)});
  }
  for (int i = 0; i <= quarter; ++i) {
    const float t = engine::PI / 2 * i / quarter;
    profile.push_back({r * std::cos(t), length / 2 + r * std::sin(t)});
  }
  profile.front().x = 0;
  profile.back().x = 0;
  Lathe(profile, segments, c, xf);
}

void MeshBuilder::Torus(float major, float minor, int segments, int sides, Color c, const Xform& xf,
                        float arcDeg, float fromDeg) {
  const size_t mark = Mark();
  // The small tolerance lets a full turn that is slightly off through rounding still count as
  // closed, without end caps.
  const bool full = arcDeg >= 359.99f;
  const float from = fromDeg * engine::DEG2RAD, arc = arcDeg * engine::DEG2RAD;
  auto centre = [&](int i) {
    const float u = from + arc * i / segments;
    return Vec3(major * std::cos(u), 0, major * std::sin(u));
  };
  auto point = [&](int i, int j) {
    const float u = from + arc * i / segments, v = TAU * j / sides;
    const float r = major + minor * std::cos(v);
    return Vec3(r * std::cos(u), minor * std::sin(v), r * std::sin(u));
  };
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      Vec3 a = point(i, j), b = point(i + 1, j), cc = point(i + 1, j + 1), d = point(i, j + 1);
      const Vec3 mid = (a + b + cc + d) * 0.25f;
      // Measured from the middle of the tube, not from the y axis, because faces on the inner side
      // of the ring look towards that axis.
      const Vec3 outward = mid - (centre(i) + centre(i + 1)) * 0.5f;
      Add(a, b, cc, c);
      Orient(tris_.back(), outward);
      Add(a, cc, d, c);
      Orient(tris_.back(), outward);
    }
  }
  if (!full) {
    for (int end = 0; end < 2; ++end) {
      const int i = end == 0 ? 0 : segments;
      const float u = from + arc * i / segments;
      // The direction of growing angle. The start cap faces against it and the end cap along it:
      // an arc that starts on +x and runs towards +z has its first cap facing -z.
      const Vec3 tangent(-std::sin(u), 0, std::cos(u));
      const Vec3 out = end == 0 ? -tangent : tangent;
      for (int j = 1; j + 1 < sides; ++j) {
        Add(point(i, 0), point(i, j), point(i, j + 1), c);
        Orient(tris_.back(), out);
      }
    }
  }
  PlaceAndOrient(mark, xf);
}

void MeshBuilder::Extrude(const Outline& src, float height, Color side, Color cap, float bevel,
                          const Xform& xf) {
  const size_t mark = Mark();
  // The outward direction of the walls below is only right for an anticlockwise outline.
  const Outline o = outline::Anticlockwise(src);
  const size_t n = o.size();
  // Two bevels take at most 90% of the height, so some wall is left: height 1 with bevel 0.8 gives
  // 0.45, and a wall from 0.45 to 0.55.
  bevel = std::min(bevel, height * 0.45f);
  std::vector<std::pair<Outline, float>> levels;
  if (bevel > 0) {
    const Outline in = outline::Inset(o, bevel);
    levels = {{in, 0.0f}, {o, bevel}, {o, height - bevel}, {in, height}};
  } else {
    levels = {{o, 0.0f}, {o, height}};
  }
  // The same index is used on each level, so the inset outline must keep the number and order of
  // the points. The outline's y becomes z.
  auto at = [&](size_t level, size_t i) {
    const Vec2& p = levels[level].first[i % n];
    return Vec3(p.x, levels[level].second, p.y);
  };
  for (size_t l = 0; l + 1 < levels.size(); ++l) {
    // Four levels make three strips, of which the middle one is the wall; two levels make just the
    // wall.
    const bool wall = levels.size() == 2 || l == 1;
    for (size_t i = 0; i < n; ++i) {
      const Vec2 e = o[(i + 1) % n] - o[i];
      // The edge turned a quarter away from the inside: (1, 0) along the bottom of the outline
      // gives -z. It has no y part, yet its sign is enough to turn the slanted bevel strips too.
      const Vec3 outward(e.y, 0, -e.x);
      Vec3 a = at(l, i), b = at(l, i + 1), cc = at(l + 1, i + 1), d = at(l + 1, i);
      Add(a, b, cc, wall ? side : cap);
      Orient(tris_.back(), outward);
      Add(a, cc, d, wall ? side : cap);
      Orient(tris_.back(), outward);
    }
  }
  // Triangulated once for both ends, since the first and last level hold the same outline.
  const auto faces = outline::Triangulate(levels.front().first);
  for (size_t end = 0; end < 2; ++end) {
    const size_t level = end == 0 ? 0 : levels.size() - 1;
    for (const auto& f : faces) {
      Add(at(level, f[0]), at(level, f[1]), at(level, f[2]), end == 0 ? side : cap);
      Orient(tris_.back(), Vec3(0, end == 0 ? -1.0f : 1.0f, 0));
    }
  }
  PlaceAndOrient(mark, xf);
}

void MeshBuilder::Tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides,
                       Color base, const Xform& xf, const std::vector<Color>& bands) {
  const size_t mark = Mark();
  const size_t k = path.size();
  if (k < 2) return;
  auto radius = [&](size_t i) {
    // A list shorter than the path repeats its last radius: {2, 1} on four points gives 2, 1, 1,
    // 1. It must hold at least one value.
    return radii.size() == 1 ? radii[0] : radii[std::min(i, radii.size() - 1)];
  };
  // Frames carried along the path without twisting.
  std::vector<Vec3> tangent(k), normal(k), binormal(k);
  for (size_t i = 0; i < k; ++i) {
    // An inner point takes the direction from its previous to its next neighbour, so its ring
    // stands across the bend and both segments can share it.
    Vec3 t = (i == 0) ? path[1] - path[0]
                      : (i == k - 1 ? path[k - 1] - path[k - 2] : path[i + 1] - path[i - 1]);
    tangent[i] = t.Normalized();
  }
  normal[0] = Perpendicular(tangent[0]);
  for (size_t i = 1; i < k; ++i) {
    // Takes the previous normal and removes the part along the new tangent. This keeps the rings
    // from turning against each other, which would twist the sides. If nothing is left, because
    // the old normal lies along the new tangent, a fresh one is picked.
    Vec3 nn = normal[i - 1] - tangent[i] * Vec3::Dot(normal[i - 1], tangent[i]);
    normal[i] = nn.Length() > 1e-6f ? nn.Normalized() : Perpendicular(tangent[i]);
  }
  for (size_t i = 0; i < k; ++i) binormal[i] = Vec3::Cross(tangent[i], normal[i]);
  auto ring = [&](size_t i, int j) {
    const float a = TAU * j / sides;
    return path[i] + (normal[i] * std::cos(a) + binormal[i] * std::sin(a)) * radius(i);
  };
  auto colour = [&](size_t segment) {
    return bands.empty() ? base : bands[segment % bands.size()];
  };
  for (size_t i = 0; i + 1 < k; ++i) {
    const Color c = colour(i);
    for (int j = 0; j < sides; ++j) {
      Vec3 a = ring(i, j), b = ring(i + 1, j), cc = ring(i + 1, j + 1), d = ring(i, j + 1);
      const Vec3 outward = (a + b + cc + d) * 0.25f - (path[i] + path[i + 1]) * 0.5f;
      Add(a, b, cc, c);
      Orient(tris_.back(), outward);
      Add(a, cc, d, c);
      Orient(tris_.back(), outward);
    }
  }
  for (int end = 0; end < 2; ++end) {
    const size_t i = end == 0 ? 0 : k - 1;
    // An end with no radius already closes to a point.
    if (radius(i) < 1e-6f) continue;
    const Vec3 out = end == 0 ? -tangent[0] : tangent[k - 1];
    const Color c = colour(end == 0 ? 0 : k - 2);
    for (int j = 1; j + 1 < sides; ++j) {
      Add(ring(i, 0), ring(i, j), ring(i, j + 1), c);
      Orient(tris_.back(), out);
    }
  }
  PlaceAndOrient(mark, xf);
}

void MeshBuilder::Decal(const Outline& o, Color c, const Xform& xf) {
  const size_t mark = Mark();
  for (const auto& f : outline::Triangulate(o)) {
    // The outline's y becomes z. The turn that follows makes the face look up whichever way round
    // the outline runs.
    Add(Vec3(o[f[0]].x, 0, o[f[0]].y), Vec3(o[f[1]].x, 0, o[f[1]].y), Vec3(o[f[2]].x, 0, o[f[2]].y),
        c);
    Orient(tris_.back(), Vec3(0, 1, 0));
  }
  PlaceAndOrient(mark, xf);
}

// Unlike the shapes above it takes no placement, so the points and `outward` are used as given.
void MeshBuilder::Facet(Vec3 a, Vec3 b, Vec3 c, Color col, Vec3 outward) {
  Add(a, b, c, col);
  Orient(tris_.back(), outward);
}

// Shared corners are stored once per triangle, so f must give the same result for the same point
// or seams open. Winding is not checked again: a function that mirrors leaves the faces turned
// inward.
void MeshBuilder::Deform(size_t mark, const std::function<Vec3(Vec3)>& f) {
  for (size_t i = mark; i < tris_.size(); ++i)
    for (Vec3& p : tris_[i].p) p = f(p);
}

void MeshBuilder::Recolour(size_t mark, const std::function<std::optional<Color>(Vec3, Vec3)>& f) {
  for (size_t i = mark; i < tris_.size(); ++i) {
    // The centroid and normal come from the current corners, so after a Deform they describe the
    // deformed shape.
    if (auto c = f(tris_[i].Centroid(), tris_[i].Normal())) tris_[i].colour = *c;
  }
}

void MeshBuilder::MirrorCopyX(size_t mark) {
  // Fixed before the loop, which appends to the same list and would otherwise go on to copy its
  // own copies.
  const size_t end = tris_.size();
  for (size_t i = mark; i < end; ++i) {
    // A copy, not a reference, because push_back may move the list. Mirroring one axis turns the
    // face inside out, hence the swap of two corners.
    Tri t = tris_[i];
    for (Vec3& p : t.p) p.x = -p.x;
    std::swap(t.p[1], t.p[2]);
    tris_.push_back(t);
  }
}

}  // namespace modelgen
