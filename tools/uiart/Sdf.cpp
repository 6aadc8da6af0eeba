/*
 * Builds shapes as closures that map a point to a signed distance. The primitives compute it
 * directly; the combinators wrap other closures and either merge their distances or change the
 * point before asking. Parameters are captured by value, so a shape outlives the call that made
 * it, and one sample runs through the whole nest of closures.
 */
#include "tools/uiart/Sdf.h"

#include <algorithm>
#include <cmath>

namespace uiart {
namespace {

constexpr float PI = 3.14159265358979f;
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }

}  // namespace

Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}

Sdf Box(V2 c, V2 half, float radius) {
  return [=](V2 p) {
    // Half size 10 and radius 4, sampled 12 right of the centre: qx = 6, qy = -6, so outside is 6
    // and the result 6 - 4 = 2.
    float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    float outside = Len({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Segment(V2 a, V2 b, float r) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    // The floor of 1e-6 lets a == b through without a division by zero; the result is then a
    // circle.
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
  };
}

Sdf Polygon(std::vector<V2> v) {
  return [v = std::move(v)](V2 p) {
    size_t n = v.size();
    // Needs at least one point. d stays a squared distance until the return.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      V2 e = v[j] - v[i], w = p - v[i];
      V2 b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      // Flips the sign for each edge that crosses the point's row on one side of it. One end of
      // the row test is inclusive and the other not, so a shared corner counts once.
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Arc(V2 c, float r, float t, float fromDeg, float toDeg) {
  // toDeg must not be below fromDeg. To pass 3 o'clock go beyond 360: from 300 to 420, a point at
  // 30 degrees becomes 390 and lies in the sweep.
  float a0 = fromDeg * PI / 180, a1 = toDeg * PI / 180;
  V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r, e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
  return [=](V2 p) {
    V2 d = p - c;
    float ang = std::atan2(d.y, d.x);
    // Bring the angle into [a0, a0 + 2 pi).
    while (ang < a0) ang += 2 * PI;
    while (ang >= a0 + 2 * PI) ang -= 2 * PI;
    if (ang <= a1) return std::fabs(Len(d) - r) - t / 2;
    return std::min(Len(p - e0), Len(p - e1)) - t / 2;
  };
}

Sdf Ring(V2 c, float r, float t) {
  return [=](V2 p) { return std::fabs(Len(p - c) - r) - t / 2; };
}

Sdf Heart(V2 tip, float size) {
  return [=](V2 q) {
    // In heart space: y up from the tip, one unit tall.
    V2 p{std::fabs(q.x - tip.x) / size, (tip.y - q.y) / size};
    auto dot2 = [](V2 a) { return Dot(a, a); };
    float d;
    // Past the line x + y = 1 the round lobe is nearest; below it, the nearer of the notch at (0,
    // 1) and the straight side x = y.
    if (p.y + p.x > 1) {
      d = std::sqrt(dot2(p - V2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4;
    } else {
      float m = 0.5f * std::max(p.x + p.y, 0.0f);
      d = std::sqrt(std::min(dot2(p - V2{0, 1}), dot2(p - V2{m, m}))) *
          (p.x - p.y > 0 ? 1.0f : -1.0f);
    }
    return d * size;
  };
}

Sdf Star(V2 c, float outer, float inner, int points, float roundness) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Pulled in by the roundness that Grow adds back: outer 50 with roundness 4 puts the tip at
    // 46, grown to 50.
    float r = (i % 2 == 0 ? outer : inner) - roundness;
    float a = -PI / 2 + PI * static_cast<float>(i) / static_cast<float>(points);
    v.push_back(c + V2{std::cos(a), std::sin(a)} * r);
  }
  return Grow(Polygon(std::move(v)), roundness);
}

Sdf Union(std::vector<Sdf> parts) {
  return [parts = std::move(parts)](V2 p) {
    // An empty list stays at this far distance, so it is outside everywhere.
    float d = 1e9f;
    for (auto& s : parts) d = std::min(d, s(p));
    return d;
  };
}

Sdf Subtract(Sdf from, Sdf cut) {
  return [=](V2 p) { return std::max(from(p), -cut(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}

Sdf Grow(Sdf s, float by) {
  return [=](V2 p) { return s(p) - by; };
}

Sdf Shift(Sdf s, V2 by) {
  return [=](V2 p) { return s(p - by); };
}

Sdf Rotate(Sdf s, V2 c, float degrees) {
  // The sample point is turned the opposite way, hence the minus.
  float a = -degrees * PI / 180, cs = std::cos(a), sn = std::sin(a);
  return [=](V2 p) {
    V2 d = p - c;
    return s(c + V2{d.x * cs - d.y * sn, d.x * sn + d.y * cs});
  };
}

Sdf Place(Sdf s, float k, V2 offset) {
  // Multiplying by k turns the distance back into pixels, which keeps the anti-aliased edge one
  // pixel wide at any scale.
  return [=](V2 p) { return s((p - offset) * (1 / k)) * k; };
}

}  // namespace uiart
