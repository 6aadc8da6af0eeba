/*
 * Holds the shared hull; meshes are compared by pointer, not by their corners.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const ConvexMesh> mesh) {
  if (mesh == mesh_) return;
  mesh_ = std::move(mesh);
  GeometryChanged();
}

// Empty points make Create return null, which clears the current mesh.
void MeshCollider::SetPoints(std::span<const Vec3> points, int maxHullPoints) {
  SetSharedMesh(ConvexMesh::Create(points, maxHullPoints, name()));
}

}  // namespace engine
