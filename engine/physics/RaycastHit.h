#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows
// PhysicsWorld::queriesHitTriggers() (true unless changed).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Closest hit of a ray cast. The pointers are valid until objects are destroyed at the end
// of the frame; keep a Ref for longer.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec3 point;          // world position of the hit
  Vec3 normal;         // unit surface normal at the hit, facing the ray
  float distance = 0;  // from the ray's origin to `point`
};

}  // namespace engine
