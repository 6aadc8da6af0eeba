/*
 * Keeps the box's centre and size, calling GeometryChanged only when a value really differs.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  GeometryChanged();
}

void BoxCollider::SetSize(Vec3 size) {
  if (size == size_) return;
  size_ = size;
  GeometryChanged();
}

}  // namespace engine
