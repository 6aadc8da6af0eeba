#pragma once

#include "engine/core/Math.h"

namespace engine {

// The six planes of a view-projection matrix, for culling bounding spheres.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);
  // False only when the sphere lies entirely outside one of the planes.
  bool Intersects(Vec3 centre, float radius) const;

 private:
  Vec4 planes_[6];  // (normal, distance), normals pointing inwards and unit length
};

}  // namespace engine
