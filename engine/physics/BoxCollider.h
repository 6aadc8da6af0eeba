#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box in its object's local space (the walls and the floor are boxes). Size and centre
// are scaled by the object's scale.
class BoxCollider final : public Cloneable<BoxCollider, Collider> {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
