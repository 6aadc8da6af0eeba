#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexMesh.h"

#include <memory>
#include <span>

namespace engine {

// A convex collider made from a model's vertices. Copies of a collider share its
// ConvexMesh, so every clone of a model template uses one hull (per scale); the object's
// scale is applied to the hull. Only convex shapes are supported (concave ones could not be
// dynamic bodies anyway).
class MeshCollider final : public Cloneable<MeshCollider, Collider> {
 public:
  const std::shared_ptr<const ConvexMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const ConvexMesh> mesh);
  // Builds a new ConvexMesh from `points` (in the object's local, unscaled space). Call it
  // once on a template, not on each copy, so that the copies share the hull.
  void SetPoints(std::span<const Vec3> points, int maxHullPoints = ConvexMesh::DEFAULT_MAX_POINTS);
  bool convex() const { return true; }

 private:
  std::shared_ptr<const ConvexMesh> mesh_;
};

}  // namespace engine
