/*
 * Turns freshly built triangles into a finished model: it measures their bounding box, centres and
 * scales them to the asked width, squeezes the height into range, rounds the corners to a grid and
 * drops triangles that collapse. The checks run on the result of those steps, so the reported
 * size, colours and triangle count describe what the caller receives. Broken rules are gathered as
 * text in `problems` while the triangles are still returned, leaving the caller to refuse them.
 */
#include "tools/modelgen/ModelShaper.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace modelgen {

namespace {

constexpr float GRID = 262144.0f;  // 2^18 steps per model-space unit

float Snap(float v) { return std::round(v * GRID) / GRID; }

// Needs at least one triangle, since the first corner seeds both limits; Shape() tests for empty
// before each call.
void Bounds(const std::vector<Tri>& tris, Vec3& lo, Vec3& hi) {
  lo = hi = tris.front().p[0];
  for (const Tri& t : tris)
    for (const Vec3& p : t.p) {
      lo = Vec3::Min(lo, p);
      hi = Vec3::Max(hi, p);
    }
}

}  // namespace

ShapedModel ModelShaper::Shape(const std::vector<Tri>& built, float width) {
  ShapedModel out;
  if (built.empty()) {
    out.problems.push_back("no triangles");
    return out;
  }
  Vec3 lo, hi;
  Bounds(built, lo, hi);
  const Vec3 centre = (lo + hi) * 0.5f, size = hi - lo;
  const float s = width / std::max(size.x, size.z);
  float sy = s;
  const float height = size.y * s;
  // The margins keep a squeezed height clear of the limits checked below, despite rounding. With
  // width 1.2 and a 4 x 6 x 3 model, s is 0.3 and the height would be 1.8, so sy becomes 1.15 / 6,
  // about 0.19.
  const float topHeight = MAX_HEIGHT - 0.05f, lowHeight = MIN_HEIGHT + 0.02f;
  if (height > topHeight) sy = topHeight / size.y;
  if (height < lowHeight) sy = lowHeight / size.y;
  const Vec3 scale(s / OBJECT_SCALE.x, sy / OBJECT_SCALE.y, s / OBJECT_SCALE.z);

  for (const Tri& t : built) {
    Tri r = t;
    for (Vec3& p : r.p) {
      const Vec3 q = Vec3::Scale(p - centre, scale);
      p = Vec3(Snap(q.x), Snap(q.y), Snap(q.z));
    }
    // Slivers left by snapping have no direction to shade with.
    const Vec3 world[3] = {Vec3::Scale(r.p[0], OBJECT_SCALE), Vec3::Scale(r.p[1], OBJECT_SCALE),
                           Vec3::Scale(r.p[2], OBJECT_SCALE)};
    // The cross product's length is twice the triangle's area, taken in world units because
    // OBJECT_SCALE stretches the axes unequally.
    if (Vec3::Cross(world[1] - world[0], world[2] - world[0]).Length() < 1e-7f) continue;
    out.tris.push_back(r);
  }
  if (out.tris.empty()) {
    out.problems.push_back("no triangles");
    return out;
  }
  Bounds(out.tris, lo, hi);
  out.worldSize = Vec3::Scale(hi - lo, OBJECT_SCALE);

  std::set<std::tuple<int, int, int, int>> colours;
  for (const Tri& t : out.tris) {
    colours.insert({static_cast<int>(std::lround(t.colour.r * 255)),
                    static_cast<int>(std::lround(t.colour.g * 255)),
                    static_cast<int>(std::lround(t.colour.b * 255)),
                    static_cast<int>(std::lround(t.colour.a * 255))});
  }
  out.colours = static_cast<int>(colours.size());

  const int n = static_cast<int>(out.tris.size());
  if (n < MIN_TRIANGLES || n > MAX_TRIANGLES)
    out.problems.push_back(std::to_string(n) + " triangles");
  if (out.colours < MIN_COLOURS || out.colours > MAX_COLOURS)
    out.problems.push_back(std::to_string(out.colours) + " colours");
  const float across = std::max(out.worldSize.x, out.worldSize.z);
  const float narrow = std::min(out.worldSize.x, out.worldSize.z);
  if (across < MIN_WIDTH || across > MAX_WIDTH || narrow < MIN_DEPTH)
    out.problems.push_back("footprint " + std::to_string(out.worldSize.x) + " x " +
                           std::to_string(out.worldSize.z));
  if (out.worldSize.y < MIN_HEIGHT || out.worldSize.y > MAX_HEIGHT)
    out.problems.push_back("height " + std::to_string(out.worldSize.y));
  return out;
}

}  // namespace modelgen
