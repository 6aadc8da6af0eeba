#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::detail {

class BulletWorld;

// What the world simulates for one GameObject: its Rigidbody (if any) and the first of its
// enabled colliders, as one Bullet rigid body. A body without Rigidbody is static; a body
// without collider has an empty shape and touches nothing. Owned by the BulletWorld; the
// components point at it while they are registered.
struct Body {
  BulletWorld* world = nullptr;
  GameObject* object = nullptr;
  uint32_t serial = 0;  // creation order in the world: contact order, tie-breaks
  Rigidbody* rigidbody = nullptr;
  std::vector<Collider*> colliders;  // registered, in registration order; front() is used

  std::shared_ptr<btCollisionShape> shape;  // declared before `bt`, so it outlives it
  std::unique_ptr<btRigidBody> bt;
  Vec3 shapeScale{std::numeric_limits<float>::quiet_NaN(), 0, 0};  // scale the shape is for
  Vec3 offset;  // centre of mass in the object's frame, in world units (scaled)

  uint64_t syncedVersion = std::numeric_limits<uint64_t>::max();  // transform version mirrored
  int layer = 0;
  bool inWorld = false;
  bool pending = false;    // waits for (re)insertion into Bullet
  bool needsShape = true;  // shape must be resolved again
  bool wasAwake = false;   // awake at the last write-back (its last motion still to write)
  bool placed = false;     // has had a pose at least once

  Collider* collider() const { return colliders.empty() ? nullptr : colliders.front(); }
  bool isDynamic() const { return rigidbody && !rigidbody->isKinematic(); }
  bool isKinematic() const { return rigidbody && rigidbody->isKinematic(); }
};

inline Body* BodyOf(const btCollisionObject* object) {
  return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
