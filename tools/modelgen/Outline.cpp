/*
 * Builds and reshapes closed 2D outlines as plain point lists, with a Vec2's y holding the floor's
 * z. A list closes implicitly: loops over edges join the last point to the first, so a repeated
 * end point would add a zero-length edge. The functions keep no state and return new lists, so
 * they chain, as Heart does with Resample, Smooth and Anticlockwise. Direction matters:
 * Anticlockwise goes by the sign of SignedArea, Inset relies on it to know which side is inward,
 * and Triangulate walks a clockwise outline backwards to cut anticlockwise triangles.
 */
#include "tools/modelgen/Outline.h"

#include <algorithm>
#include <cmath>

namespace modelgen::outline {

namespace {

constexpr float TAU = 2.0f * engine::PI;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Counting the edges as inside makes Triangulate refuse an ear that another vertex merely touches.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Strictly inside or on an edge of an anticlockwise triangle.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

Outline Circle(float r, int n, float phaseDeg) { return Ellipse(r, r, n, phaseDeg); }

Outline Ellipse(float rx, float rz, int n, float phaseDeg) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = TAU * i / n + phaseDeg * engine::DEG2RAD;
    o.push_back({rx * std::cos(a), rz * std::sin(a)});
  }
  return o;
}

// Each corner emits both ends of its arc, giving 4 * (cornerSegments + 1) points: 8 for one
// segment. The straight sides arise from joining one arc's end to the next one's start.
// cornerSegments is a divisor, so it must be at least 1.
Outline RoundedRect(float w, float h, float radius, int cornerSegments) {
  Outline o;
  const float hx = w / 2 - radius, hz = h / 2 - radius;
  const Vec2 centres[4] = {{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= cornerSegments; ++i) {
      float a = (c * 90.0f + 90.0f * i / cornerSegments) * engine::DEG2RAD;
      o.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * radius);
    }
  }
  return o;
}

// Tips and notches alternate at equal angles, so 5 points give 10 vertices 36 degrees apart, with
// the even ones on rOuter.
Outline Star(int points, float rOuter, float rInner) {
  Outline o;
  for (int i = 0; i < points * 2; ++i) {
    float a = engine::PI / 2 + engine::PI * i / points;
    float r = (i % 2 == 0) ? rOuter : rInner;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

Outline Heart(float width, int n) {
  Outline o;
  const int dense = 240;
  for (int i = 0; i < dense; ++i) {
    float t = TAU * i / dense;
    // The exponent is a whole number, so pow keeps the sign of a negative sine and the left half
    // comes out mirrored.
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float z = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The raw curve runs from z = -17 at the tip to about 11.9 at the lobes, so adding 2.5 roughly
    // centres it. The final smoothing pass doubles the n / 2 resampled points, which gives n for
    // an even n.
    o.push_back({x * width / 34.0f, (z + 2.5f) * width / 34.0f});
  }
  // Corner cutting softens the needle-sharp tip the curve has at the bottom.
  return Anticlockwise(Smooth(Resample(o, n / 2), 1));
}

Outline Crescent(float r, float offset, float rCut, int n) {
  // Intersections of the two circles bound the outer arc (left) and the cut arc.
  const float x = (r * r - rCut * rCut + offset * offset) / (2 * offset);
  // With r = 1, offset = 0.5 and rCut = 0.8 the circles cross at x = 0.61, z = 0.79. The outer arc
  // then runs from about 52 to 308 degrees, passing through 180. The clamp stops rounding from
  // producing the root of a negative number when the circles barely touch.
  const float z = std::sqrt(std::max(r * r - x * x, 0.0f));
  const float outerFrom = std::atan2(z, x), outerTo = TAU - outerFrom;
  const float cutFrom = std::atan2(-z, x - offset), cutTo = std::atan2(z, x - offset);
  Outline o;
  for (int i = 0; i <= n; ++i) {
    float a = outerFrom + (outerTo - outerFrom) * i / n;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  // Back along the cut circle, on the side facing the moon's inside.
  float from = cutFrom < 0 ? cutFrom + TAU : cutFrom;
  float to = cutTo;
  // The outer arc already holds both crossing points, so this one skips its two ends; the outline
  // has 2n points.
  for (int i = 1; i < n; ++i) {
    float a = from + (to - from) * i / n;
    o.push_back({offset + rCut * std::cos(a), rCut * std::sin(a)});
  }
  return Anticlockwise(o);
}

Outline Radial(int n, const std::function<float(float)>& r) {
  Outline o;
  for (int i = 0; i < n; ++i) {
    float a = TAU * i / n;
    float d = r(a);
    o.push_back({d * std::cos(a), d * std::sin(a)});
  }
  return o;
}

// Reading the half backwards climbs the right side, and the mirrored copy then descends the left.
// The half (0, 1), (1, 0), (0, -1) becomes (0, -1), (1, 0), (0, 1), (-1, 0).
Outline MirrorX(const std::vector<Vec2>& rightHalf) {
  Outline o;
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) o.push_back(*it);
  for (const Vec2& p : rightHalf) {
    if (std::fabs(p.x) > 1e-6f) o.push_back({-p.x, p.y});
  }
  // The points on the axis appear once; drop an accidental duplicate at the join.
  std::vector<Vec2> clean;
  for (const Vec2& p : o) {
    if (clean.empty() || (clean.back() - p).Length() > 1e-6f) clean.push_back(p);
  }
  if (clean.size() > 1 && (clean.front() - clean.back()).Length() < 1e-6f) clean.pop_back();
  return Anticlockwise(clean);
}

// Goes out along the outer arc and back along the inner one, so the list is one closed loop of 2 *
// (n + 1) points.
Outline RingSector(float rInner, float rOuter, float fromDeg, float toDeg, int n) {
  Outline o;
  for (int i = 0; i <= n; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * i / n) * engine::DEG2RAD;
    o.push_back({rOuter * std::cos(a), rOuter * std::sin(a)});
  }
  for (int i = n; i >= 0; --i) {
    float a = (fromDeg + (toDeg - fromDeg) * i / n) * engine::DEG2RAD;
    o.push_back({rInner * std::cos(a), rInner * std::sin(a)});
  }
  return Anticlockwise(o);
}

Outline Smooth(const Outline& o, int passes) {
  Outline cur = o;
  for (int p = 0; p < passes; ++p) {
    Outline next;
    for (size_t i = 0; i < cur.size(); ++i) {
      Vec2 a = cur[i], b = cur[(i + 1) % cur.size()];
      next.push_back(a * 0.75f + b * 0.25f);
      next.push_back(a * 0.25f + b * 0.75f);
    }
    cur = next;
  }
  return cur;
}

// Each edge contributes its start corner but not its end, which the next edge adds; this keeps
// corners from appearing twice.
Outline Subdivide(const Outline& o, int parts) {
  Outline r;
  for (size_t i = 0; i < o.size(); ++i) {
    const Vec2 a = o[i], b = o[(i + 1) % o.size()];
    for (int k = 0; k < parts; ++k) r.push_back(a + (b - a) * (static_cast<float>(k) / parts));
  }
  return r;
}

Outline CircleUnion(const std::vector<std::array<float, 3>>& circles, int n) {
  return Radial(n, [&](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    float best = 0;
    for (const auto& c : circles) {
      // Farthest hit of the ray from the origin with this circle.
      const Vec2 o(c[0], c[1]);
      const float proj = o.x * d.x + o.y * d.y;
      // Since d has unit length, this is the quadratic's discriminant without its factor of 4. For
      // a circle at (1, 0) with radius 0.5 and a ray along +x, proj is 1 and disc 0.25, so the far
      // hit is at 1.5. A ray that misses every circle yields 0.
      const float disc = proj * proj - (o.x * o.x + o.y * o.y - c[2] * c[2]);
      if (disc >= 0) best = std::max(best, proj + std::sqrt(disc));
    }
    return best;
  });
}

// Cuts against one limit, then cuts that result against the other. The outline should be convex
// because a concave one can fall into several pieces, which this would join along the cut line.
Outline ClipZ(const Outline& o, float zMin, float zMax) {
  auto clip = [](const Outline& in, float limit, bool keepAbove) {
    Outline out;
    for (size_t i = 0; i < in.size(); ++i) {
      const Vec2 a = in[i], b = in[(i + 1) % in.size()];
      const bool ina = keepAbove ? a.y >= limit : a.y <= limit;
      const bool inb = keepAbove ? b.y >= limit : b.y <= limit;
      if (ina) out.push_back(a);
      if (ina != inb) {
        // The ends lie on different sides of the limit, so the divisor cannot be zero. An edge
        // from z = 0 to z = 2 cut at 0.5 gives t = 0.25.
        const float t = (limit - a.y) / (b.y - a.y);
        out.push_back(a + (b - a) * t);
      }
    }
    return out;
  };
  Outline r = clip(clip(o, zMin, true), zMax, false);
  // Drop points that the cut made coincide.
  Outline clean;
  // A vertex exactly on the limit counts as inside, and the crossing towards an outside neighbour
  // lands on the same spot.
  for (const Vec2& p : r)
    if (clean.empty() || (clean.back() - p).Length() > 1e-5f) clean.push_back(p);
  while (clean.size() > 1 && (clean.front() - clean.back()).Length() <= 1e-5f) clean.pop_back();
  return clean;
}

Outline Resample(const Outline& o, int n) {
  // at[i] is the distance walked to reach point i, and the last entry is the whole perimeter. The
  // wanted distance only grows, so seg never has to move back. Corners survive only where a sample
  // lands on them: a unit square with n = 3 is sampled at 0, 1.33 and 2.67.
  std::vector<float> at(o.size() + 1, 0.0f);
  for (size_t i = 0; i < o.size(); ++i) at[i + 1] = at[i] + (o[(i + 1) % o.size()] - o[i]).Length();
  Outline r;
  size_t seg = 0;
  for (int k = 0; k < n; ++k) {
    const float want = at.back() * k / n;
    while (seg + 1 < o.size() && at[seg + 1] < want) ++seg;
    const float len = at[seg + 1] - at[seg];
    const float t = len > 0 ? (want - at[seg]) / len : 0;
    r.push_back(o[seg] * (1 - t) + o[(seg + 1) % o.size()] * t);
  }
  return r;
}

Outline Transformed(const Outline& o, float scaleX, float scaleZ, float dx, float dz) {
  Outline r;
  for (const Vec2& p : o) r.push_back({p.x * scaleX + dx, p.y * scaleZ + dz});
  // Mirroring on one axis reverses the direction, so the order is turned back; mirroring on both
  // is a half turn and keeps it.
  return scaleX * scaleZ < 0 ? Anticlockwise(r) : r;
}

float SignedArea(const Outline& o) {
  float a = 0;
  for (size_t i = 0; i < o.size(); ++i) a += Cross(o[i], o[(i + 1) % o.size()]);
  return a / 2;
}

Outline Anticlockwise(const Outline& o) {
  if (SignedArea(o) >= 0) return o;
  return Outline(o.rbegin(), o.rend());
}

// Returns one point per input point, but in anticlockwise order, so indices match `src` only if it
// already ran that way.
Outline Inset(const Outline& src, float d) {
  const Outline o = Anticlockwise(src);
  const size_t n = o.size();
  Outline r;
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = o[(i + n - 1) % n], cur = o[i], next = o[(i + 1) % n];
    Vec2 e1 = cur - prev, e2 = next - cur;
    e1 = e1 / std::max(e1.Length(), 1e-9f);
    e2 = e2 / std::max(e2.Length(), 1e-9f);
    // Inward normals of an anticlockwise outline point left of each edge.
    Vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);
    Vec2 bis = n1 + n2;
    float len = bis.Length();
    // The path doubles back on itself here, so the two normals cancel out and there is no bisector
    // to follow.
    if (len < 1e-6f) {
      r.push_back(cur + n1 * d);
      continue;
    }
    bis = bis / len;
    // Moving a corner by d / cosHalf shifts both edges by d: a right angle with d = 0.1 moves
    // about 0.141 along its diagonal. The floor of 0.34 caps the move at roughly 2.9 * d on sharp
    // corners.
    float cosHalf = std::max(bis.x * n1.x + bis.y * n1.y, 0.34f);
    r.push_back(cur + bis * (d / cosHalf));
  }
  return r;
}

// `idx` is the ring of vertices still to be cut, and each ear found removes its middle vertex. The
// triangles hold indices into `src` itself, even when the ring was reversed.
std::vector<std::array<int, 3>> Triangulate(const Outline& src) {
  std::vector<std::array<int, 3>> tris;
  const bool flipped = SignedArea(src) < 0;
  std::vector<int> idx;
  for (int i = 0; i < static_cast<int>(src.size()); ++i) idx.push_back(i);
  if (flipped) std::reverse(idx.begin(), idx.end());
  int guard = 0;
  while (idx.size() > 3 && guard < 100000) {
    ++guard;
    bool clipped = false;
    const int n = static_cast<int>(idx.size());
    // Prefer the ear with the best-shaped triangle, for tidier flat caps.
    int best = -1;
    float bestScore = -1;
    for (int i = 0; i < n; ++i) {
      Vec2 a = src[idx[(i + n - 1) % n]], b = src[idx[i]], c = src[idx[(i + 1) % n]];
      float area = Cross(b - a, c - a);
      // Zero or negative means a straight or inward corner, which cannot be an ear.
      if (area <= 1e-12f) continue;
      bool empty = true;
      for (int j = 0; j < n && empty; ++j) {
        int v = idx[j];
        if (v == idx[(i + n - 1) % n] || v == idx[i] || v == idx[(i + 1) % n]) continue;
        if (InsideTriangle(src[v], a, b, c)) empty = false;
      }
      if (!empty) continue;
      float perim = (b - a).Length() + (c - b).Length() + (a - c).Length();
      // Dividing by the squared perimeter makes the score depend on shape and not on size, so
      // slivers rank low at any scale.
      float score = area / (perim * perim);
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    if (best >= 0) {
      tris.push_back({idx[(best + n - 1) % n], idx[best], idx[(best + 1) % n]});
      idx.erase(idx.begin() + best);
      clipped = true;
    }
    // Removing a vertex without emitting a triangle keeps the ring shrinking on every pass, so the
    // loop comes to an end.
    if (!clipped) {
      // Only collinear or degenerate corners are left: drop one and go on.
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3) {
    Vec2 a = src[idx[0]], b = src[idx[1]], c = src[idx[2]];
    if (Cross(b - a, c - a) > 1e-12f) tris.push_back({idx[0], idx[1], idx[2]});
  }
  return tris;
}

}  // namespace modelgen::outline
