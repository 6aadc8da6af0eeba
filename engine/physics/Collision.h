#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The other side of a new contact, as handed to Component::OnCollisionEnter. The pointers
// are valid during the callback only; keep a Ref if the object is needed later.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body; null for a static collider
  GameObject* gameObject = nullptr;  // the other object (its name, tag and layer)
  Vec3 point;                        // world position of the deepest contact point
  Vec3 normal;                       // unit, pointing from the other object towards this one
};

}  // namespace engine
