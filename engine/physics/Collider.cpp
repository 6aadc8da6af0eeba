/*
 * Ties a collider to the physics world while it is enabled: OnEnable attaches it, OnDisable or the
 * destructor detaches it, and changes in between are reported through world_, which is null while
 * unregistered.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
uint64_t g_nextColliderSerial = 1;
}

Collider::Collider() : serial_(g_nextColliderSerial++) {}

// The copy takes a fresh serial and leaves world_ null, so it starts unregistered even if the
// source is attached.
Collider::Collider(const Collider& other)
    : Component(other),
      serial_(g_nextColliderSerial++),
      isTrigger_(other.isTrigger_),
      material_(other.material_) {}

Collider::~Collider() {
  // Still set only if OnDisable has not run since attaching, so Detach is not repeated.
  if (world_) world_->impl().Detach(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // False because the shape is unchanged; GeometryChanged passes true.
  if (world_) world_->impl().ColliderChanged(*this, false);
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  if (material == material_) return;
  material_ = material;
  if (world_) world_->impl().ColliderChanged(*this, false);
}

void Collider::GeometryChanged() {
  if (world_) world_->impl().ColliderChanged(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::OnEnable() {
  if (world_) return;
  world_ = &scene().GetSystem<PhysicsWorld>();
  world_->impl().Attach(*this);
}

void Collider::OnDisable() {
  if (!world_) return;
  world_->impl().Detach(*this);
  world_ = nullptr;
}

}  // namespace engine
