/*
 * Holds a body's settings and mirrors them into Bullet while the component is registered with a
 * PhysicsWorld. OnEnable registers it and fills world_ and body_; OnDisable clears both and the
 * world saves the last velocity back into the fields. While body_ is set, the live velocity is
 * Bullet's, otherwise it is in velocity_ and angularVelocity_. Setters store their field before
 * calling Configure, because Configure reads the fields; changes of kind or filtering are also
 * marked pending, to be applied by the next step or query.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Convert.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {
namespace {

using RC = RigidbodyConstraints;

// Zeroes the frozen axes and keeps the rest: with FreezePositionY, {1, 2, 3} becomes {1, 0, 3}.
Vec3 FreeLinear(Vec3 v, RC c) {
  return {HasFlag(c, RC::FreezePositionX) ? 0.0f : v.x,
          HasFlag(c, RC::FreezePositionY) ? 0.0f : v.y,
          HasFlag(c, RC::FreezePositionZ) ? 0.0f : v.z};
}
Vec3 FreeAngular(Vec3 v, RC c) {
  return {HasFlag(c, RC::FreezeRotationX) ? 0.0f : v.x,
          HasFlag(c, RC::FreezeRotationY) ? 0.0f : v.y,
          HasFlag(c, RC::FreezeRotationZ) ? 0.0f : v.z};
}

}  // namespace

// Velocities are read through the accessors, so copying a simulated body takes its live motion.
// world_ and body_ stay null: the copy registers itself in its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      detectCollisions_(other.detectCollisions_),
      constraints_(other.constraints_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  // world_ is still set only if OnDisable has not run since the last OnEnable; the world must then
  // drop its pointer to this component.
  if (world_) world_->impl().Detach(*this);
}

void Rigidbody::OnEnable() {
  if (world_) return;
  world_ = &scene().GetSystem<PhysicsWorld>();
  body_ = &world_->impl().Attach(*this);
}

void Rigidbody::OnDisable() {
  if (!world_) return;
  // The members are cleared before Detach, which may destroy the Body that body_ points at.
  PhysicsWorld* world = world_;
  world_ = nullptr;
  body_ = nullptr;
  world->impl().Detach(*this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet treats a mass of 0 as static, so zero and negative values are raised to a small
  // positive mass.
  mass_ = std::max(mass, 1e-4f);
  if (body_) world_->impl().Configure(*body_);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_) world_->impl().Configure(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) world_->impl().Configure(*body_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (!body_) return;
  world_->impl().Configure(*body_);
  // A sleeping body would not react to the change until something else woke it.
  body_->bt->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  velocity_ = {};
  angularVelocity_ = {};
  if (!body_) return;
  // Either way the body starts at rest: a kinematic one gets its velocity from its motion,
  // a dynamic one from the forces that act on it from now on.
  body_->bt->setLinearVelocity({0, 0, 0});
  body_->bt->setAngularVelocity({0, 0, 0});
  world_->impl().Configure(*body_);
  // Queued for reinsertion, which drops the pairs and contacts made for the old kind.
  world_->impl().MarkPending(*body_);
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detect == detectCollisions_) return;
  detectCollisions_ = detect;
  // Bullet takes the collision group and mask when a body is added, so the change needs a
  // reinsertion.
  if (body_) world_->impl().MarkPending(*body_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Both copies of the velocity are stopped: the stored one here, the live one below if there is a
  // body.
  velocity_ = FreeLinear(velocity_, constraints);
  angularVelocity_ = FreeAngular(angularVelocity_, constraints);
  if (!body_) return;
  btRigidBody& bt = *body_->bt;
  bt.setLinearVelocity(
      detail::ToBt(FreeLinear(detail::FromBt(bt.getLinearVelocity()), constraints)));
  bt.setAngularVelocity(
      detail::ToBt(FreeAngular(detail::FromBt(bt.getAngularVelocity()), constraints)));
  world_->impl().Configure(*body_);
  if (!isKinematic_) bt.activate(true);
}

Vec3 Rigidbody::velocity() const {
  return body_ ? detail::FromBt(body_->bt->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  velocity = FreeLinear(velocity, constraints_);
  if (isKinematic_) return;
  if (!body_) {
    velocity_ = velocity;
    return;
  }
  body_->bt->setLinearVelocity(detail::ToBt(velocity));
  // Setting a zero velocity leaves a sleeping body asleep.
  if (velocity.SqrLength() > 0) body_->bt->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? detail::FromBt(body_->bt->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  velocity = FreeAngular(velocity, constraints_);
  if (isKinematic_) return;
  if (!body_) {
    angularVelocity_ = velocity;
    return;
  }
  body_->bt->setAngularVelocity(detail::ToBt(velocity));
  if (velocity.SqrLength() > 0) body_->bt->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btRigidBody& bt = *body_->bt;
  // Bullet does not integrate sleeping bodies, so the body is woken before the force is added.
  bt.activate(true);
  btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      bt.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of 10
      // on mass 2 is a force of 20, which yields 10 again.
      bt.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      bt.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      bt.applyCentralImpulse(f * mass_);
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btRigidBody& bt = *body_->bt;
  bt.activate(true);
  btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      bt.applyTorque(t);
      break;
    case ForceMode::Impulse:
      bt.applyTorqueImpulse(t);
      break;
    // Mass-free modes change the spin directly: by one step's worth, or at once.
    case ForceMode::Acceleration:
      // setAngularVelocity does not apply the angular factor, so it is multiplied in to keep
      // frozen axes still. With a step of 1/60 s, 6 rad/s^2 adds 0.1 rad/s.
      bt.setAngularVelocity(bt.getAngularVelocity() +
                            t * bt.getAngularFactor() * PhysicsWorld::FIXED_STEP);
      break;
    case ForceMode::VelocityChange:
      bt.setAngularVelocity(bt.getAngularVelocity() + t * bt.getAngularFactor());
      break;
  }
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  btRigidBody& bt = *body_->bt;
  // Cleared so that the body does not resume its old motion when it is woken.
  bt.setLinearVelocity({0, 0, 0});
  bt.setAngularVelocity({0, 0, 0});
  bt.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->bt->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // False for kinematic bodies and while the component is not registered.
  return body_ && !isKinematic_ && body_->bt->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
