#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct Body;
class BulletWorld;
}  // namespace detail

// Surface response of a collider. Rolling and spinning friction let a settled pile of
// rounded models come to rest (and sleep) instead of creeping forever.
struct PhysicsMaterial {
  float friction = 0.5f;
  float restitution = 0.0f;  // bounciness, 0..1
  float rollingFriction = 0.05f;
  float spinningFriction = 0.05f;
  constexpr bool operator==(const PhysicsMaterial&) const = default;
};

// Base of the collider components (BoxCollider, MeshCollider).
//
// A collider takes part in the scene's PhysicsWorld while it is enabled and its object is
// active. With a Rigidbody on the same object it is that body's shape; without one it is a
// static collider that still follows its transform when code moves it. One collider per
// object is simulated: the first one enabled; others on the same object wait their turn.
// Layers and tags come from the GameObject.
class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  // A trigger reports OnTriggerEnter and never pushes anything.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The Rigidbody on this collider's object, if any.
  Rigidbody* attachedRigidbody() const;

  // Increases with every collider made (copies included): the order of overlap results.
  uint64_t creationOrder() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Derived colliders call this when their geometry changes.
  void GeometryChanged();

 private:
  friend class detail::BulletWorld;
  uint64_t serial_;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
  PhysicsWorld* world_ = nullptr;  // while registered
};

}  // namespace engine
