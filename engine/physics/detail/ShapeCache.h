#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ConvexMesh.h"

#include <cstddef>
#include <map>
#include <memory>
#include <tuple>

class btCollisionShape;

namespace engine::detail {

// Bullet shapes shared by every body that needs the same one: a hull per (ConvexMesh,
// scale) and a box per half-size. A shape lives while a body uses it; entries of shapes
// nobody uses any more are swept from time to time (scale tweens make many short-lived
// scales).
class ShapeCache {
 public:
  // Collision margin of hulls, added around the corners (units).
  static constexpr float HULL_MARGIN = 0.02f;
  // Box margin (inside the box, Bullet keeps the outer size), shrunk for thin boxes.
  static constexpr float BOX_MARGIN = 0.04f;

  std::shared_ptr<btCollisionShape> Hull(const std::shared_ptr<const ConvexMesh>& mesh, Vec3 scale);
  std::shared_ptr<btCollisionShape> Box(Vec3 halfExtents);
  // The up-facing plane through the origin, shared by every plane collider.
  std::shared_ptr<btCollisionShape> Plane();
  // Shapes alive (in use by at least one body).
  int LiveCount() const;

 private:
  using HullKey = std::tuple<const ConvexMesh*, float, float, float>;
  using BoxKey = std::tuple<float, float, float>;
  void SweepIfDue();
  std::shared_ptr<btCollisionShape> plane_;

  std::map<HullKey, std::weak_ptr<btCollisionShape>> hulls_;
  std::map<BoxKey, std::weak_ptr<btCollisionShape>> boxes_;
  size_t missesSinceSweep_ = 0;
};

}  // namespace engine::detail
