#include "engine/physics/ConvexMesh.h"

#include "engine/physics/detail/Convert.h"

#include <LinearMath/btConvexHull.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Farthest-point picks for inputs the hull builder cannot handle (flat or degenerate):
// start at the point farthest from the centre, then keep taking the point farthest from
// everything taken so far.
std::vector<Vec3> SpreadPoints(const std::vector<Vec3>& points, size_t maxPoints) {
  std::vector<Vec3> out;
  if (points.empty()) return out;
  std::vector<float> dist(points.size());
  size_t next = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    dist[i] = points[i].SqrLength();
    if (dist[i] > dist[next]) next = i;
  }
  std::fill(dist.begin(), dist.end(), INFINITY);
  while (out.size() < maxPoints) {
    out.push_back(points[next]);
    size_t best = next;
    float bestDist = -1;
    for (size_t i = 0; i < points.size(); ++i) {
      dist[i] = std::min(dist[i], (points[i] - points[next]).SqrLength());
      if (dist[i] > bestDist) {
        bestDist = dist[i];
        best = i;
      }
    }
    if (bestDist <= 1e-12f) break;  // every remaining point duplicates one taken
    next = best;
  }
  return out;
}

}  // namespace

std::shared_ptr<const ConvexMesh> ConvexMesh::Create(std::span<const Vec3> points, int maxPoints,
                                                     std::string name) {
  if (points.empty()) return nullptr;
  maxPoints = std::max(maxPoints, 4);
  Vec3 lo = points[0], hi = points[0];
  for (Vec3 p : points) {
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  Vec3 center = (lo + hi) * 0.5f;
  std::vector<Vec3> centred;
  centred.reserve(points.size());
  for (Vec3 p : points) centred.push_back(p - center);

  std::vector<btVector3> input;
  input.reserve(centred.size());
  for (Vec3 p : centred) input.push_back(detail::ToBt(p));
  // The hull builder grows the hull by the point farthest outside it and stops at the
  // vertex limit, so the corners kept are the ones that shape the silhouette most.
  HullDesc desc(QF_TRIANGLES, static_cast<unsigned>(input.size()), input.data());
  desc.mMaxVertices = static_cast<unsigned>(maxPoints);
  desc.mMaxFaces = 4096;
  HullLibrary library;
  HullResult result;
  std::vector<Vec3> hull;
  // Flat, straight or single-point input would be padded by the hull builder into a box of
  // a fixed size, far too big for a model a few hundredths across: keep those as they are.
  Vec3 extent = hi - lo;
  float largest = std::max({extent.x, extent.y, extent.z});
  float smallest = std::min({extent.x, extent.y, extent.z});
  bool solid = input.size() >= 4 && largest > 0 && smallest > largest * 1e-3f;
  if (solid && library.CreateConvexHull(desc, result) == QE_OK) {
    for (unsigned i = 0; i < result.mNumOutputVertices; ++i)
      hull.push_back(detail::FromBt(result.m_OutputVertices[static_cast<int>(i)]));
    library.ReleaseResult(result);
  }
  if (hull.size() < 4) hull = SpreadPoints(centred, static_cast<size_t>(maxPoints));
  return std::make_shared<const ConvexMesh>(std::move(hull), center, points.size(),
                                            std::move(name));
}

}  // namespace engine
