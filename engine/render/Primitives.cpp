/*
 * Builds simple coloured meshes as flat triangle lists, with each triangle owning its vertices.
 * The shape builders compute corner points, push them through AddTriangle, and end with Finish,
 * which sets the triangle count and bounds. Box, Sphere and Cylinder also run a pass that turns
 * inward-facing triangles around, so their corner order need not be right at first. That pass
 * relies on vertices being stored in index order, three per triangle.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace engine {
namespace {

// Positions, normals, colours and indices grow together, and index i refers to vertex i; the
// orientation loops below use one counter for both. A triangle whose normal comes out zero is
// dropped whole, so the arrays stay in step.
void AddTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Color ca, Color cb, Color cc) {
  Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
  if (n.SqrLength() == 0) return;
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  m.colours.insert(m.colours.end(), {ca, cb, cc});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void AddTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Color col) { AddTriangle(m, a, b, c, col, col, col); }

// a, b, c, d anticlockwise when seen from outside.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
  AddTriangle(m, a, c, b, col);
  AddTriangle(m, a, d, c, col);
}

// Recomputes everything from the arrays, so it must run after the last change to them. An empty
// mesh gets a count of 0 and its bounds are left as they were.
void Finish(MeshData& m) {
  m.triangleCount = m.indices.size() / 3;
  if (m.positions.empty()) return;
  m.boundsMin = m.boundsMax = m.positions[0];
  for (const Vec3& p : m.positions) {
    m.boundsMin = Vec3::Min(m.boundsMin, p);
    m.boundsMax = Vec3::Max(m.boundsMax, p);
  }
}

}  // namespace

MeshData Primitives::GradientPlane(float width, float depth, int cellsX, int cellsZ, Color centre,
                                   Color edge) {
  MeshData m;
  m.name = "GradientPlane";
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  // Multiplying by the float width first avoids integer division: width 4 in 2 cells gives x = -2,
  // 0 and 2.
  auto point = [&](int i, int j) {
    return Vec3{-width / 2 + width * i / cellsX, 0, -depth / 2 + depth * j / cellsZ};
  };
  // Depends on position alone, so neighbouring cells agree on the colour of a shared corner and no
  // seam shows. At a corner of the plane u and v are both 1 in size, the distance 1.41 clamps to
  // 1, and the colour is `edge`.
  auto colour = [&](Vec3 p) {
    float u = p.x / (width / 2), v = p.z / (depth / 2);
    float t = Mathf::Clamp01(std::sqrt(u * u + v * v));
    t = t * t * (3 - 2 * t);  // smoothstep: a flat bright middle that rolls off
    return Color::Lerp(centre, edge, t);
  };
  for (int j = 0; j < cellsZ; ++j)
    for (int i = 0; i < cellsX; ++i) {
      Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      // Seen from above (+y) with z up the screen, a -> d -> c is anticlockwise.
      AddTriangle(m, a, d, c, colour(a), colour(d), colour(c));
      AddTriangle(m, a, c, b, colour(a), colour(c), colour(b));
    }
  Finish(m);
  return m;
}

MeshData Primitives::Box(Vec3 s, Color col) {
  MeshData m;
  m.name = "Box";
  Vec3 h = s * 0.5f;
  Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  // Each face listed so that Cross(b - a, c - a) of (a, c, b) points outwards.
  AddQuad(m, p[0], p[1], p[2], p[3], col);  // -z
  AddQuad(m, p[5], p[4], p[7], p[6], col);  // +z
  AddQuad(m, p[4], p[0], p[3], p[7], col);  // -x
  AddQuad(m, p[1], p[5], p[6], p[2], col);  // +x
  AddQuad(m, p[3], p[2], p[6], p[7], col);  // +y
  AddQuad(m, p[4], p[5], p[1], p[0], col);  // -y
  // Fix any face the table got inside out: the box is convex, so outward means away
  // from the centre.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[t], b = m.positions[t + 1], c = m.positions[t + 2];
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (Vec3::Dot(n, (a + b + c) / 3.0f) < 0) {
      // Swapping two corners reverses the winding, and the stored normals must be flipped with it.
      // Colours can stay put because all three corners have the same one.
      std::swap(m.positions[t + 1], m.positions[t + 2]);
      Vec3 fn = -m.normals[t];
      m.normals[t] = m.normals[t + 1] = m.normals[t + 2] = fn;
    }
  }
  Finish(m);
  return m;
}

MeshData Primitives::Sphere(Vec3 r, int segments, int rings, Color col) {
  MeshData m;
  m.name = "Sphere";
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int seg, int ring) {
    float theta = PI * ring / rings;  // from the top pole
    float phi = 2 * PI * seg / segments;
    return Vec3{r.x * std::sin(theta) * std::cos(phi), r.y * std::cos(theta),
                r.z * std::sin(theta) * std::sin(phi)};
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < segments; ++seg) {
      Vec3 a = point(seg, ring), b = point(seg + 1, ring);
      Vec3 c = point(seg + 1, ring + 1), d = point(seg, ring + 1);
      // At the poles one side of the quad shrinks to a point, so only one triangle is added there:
      // 8 segments and 4 rings give 2 * 8 * 3 = 48. The rings are tested explicitly because
      // sin(PI) in floats is not exactly 0, and a sliver could slip past the zero-normal check.
      if (ring != 0) AddTriangle(m, a, b, d, col);
      if (ring != rings - 1) AddTriangle(m, b, c, d, col);
    }
  // The winding above depends on the angle direction; orient every face away from the centre.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[t], b = m.positions[t + 1], c = m.positions[t + 2];
    // Only the sign matters, so the sum of the corners serves in place of their average; the
    // sphere is centred on the origin.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), a + b + c) < 0) {
      std::swap(m.positions[t + 1], m.positions[t + 2]);
      m.normals[t] = m.normals[t + 1] = m.normals[t + 2] = -m.normals[t];
    }
  }
  Finish(m);
  return m;
}

MeshData Primitives::Cylinder(float rb, float rt, float height, int segments, Color col) {
  MeshData m;
  m.name = "Cylinder";
  segments = std::max(segments, 3);
  float y0 = -height / 2, y1 = height / 2;
  auto ring = [&](float radius, float y, int i) {
    float phi = 2 * PI * i / segments;
    return Vec3{radius * std::cos(phi), y, radius * std::sin(phi)};
  };
  Vec3 top{0, y1, 0}, bottom{0, y0, 0};
  for (int i = 0; i < segments; ++i) {
    Vec3 b0 = ring(rb, y0, i), b1 = ring(rb, y0, i + 1);
    Vec3 t0 = ring(rt, y1, i), t1 = ring(rt, y1, i + 1);
    AddTriangle(m, b0, t0, b1, col);
    // With a top radius of 0, t0 and t1 are the same point: the first wall triangle already closes
    // the side and there is no top cap.
    if (rt > 0) AddTriangle(m, b1, t0, t1, col);
    if (rt > 0) AddTriangle(m, top, t1, t0, col);
    AddTriangle(m, bottom, b0, b1, col);
  }
  // Orient away from the axis (walls) or from the middle (caps).
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[t], b = m.positions[t + 1], c = m.positions[t + 2];
    Vec3 centroid = (a + b + c) / 3.0f;
    Vec3 n = Vec3::Cross(b - a, c - a);
    // A cap's normal runs along y, so the sideways direction used for walls would give a dot
    // product of 0 and decide nothing; caps are judged by which side of the middle they lie on.
    Vec3 out = std::fabs(n.y) > 0.99f * n.Length() ? Vec3{0, centroid.y, 0} : Vec3{centroid.x, 0, centroid.z};
    if (Vec3::Dot(n, out) < 0) {
      std::swap(m.positions[t + 1], m.positions[t + 2]);
      m.normals[t] = m.normals[t + 1] = m.normals[t + 2] = -m.normals[t];
    }
  }
  Finish(m);
  return m;
}

void Primitives::Append(MeshData& into, const MeshData& part, Vec3 offset) {
  // Taken before any vertex is added: if `into` has 24 vertices, index 5 of `part` becomes 29.
  // Normals need no change because the part is only moved, not turned.
  uint32_t base = static_cast<uint32_t>(into.positions.size());
  for (const Vec3& p : part.positions) into.positions.push_back(p + offset);
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.colours.insert(into.colours.end(), part.colours.begin(), part.colours.end());
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
  Finish(into);
}

}  // namespace engine
