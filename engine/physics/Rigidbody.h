#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
namespace detail {
struct Body;
class BulletWorld;
}  // namespace detail

// Axes a body may not move along or turn about, in world space.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// How AddForce / AddTorque values are read.
enum class ForceMode {
  Force,           // mass * distance / s^2, spread over the next step
  Acceleration,    // distance / s^2, mass ignored, over the next step
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, mass ignored, at once
};

// A rigid body on its object, simulated by the scene's PhysicsWorld while its object is
// active. Its shape is the collider on the same object (a body without collider still
// moves and falls but touches nothing).
//
// Dynamic bodies move their object; kinematic bodies are moved by code or tweens and push
// dynamic ones with the velocity of that motion. Drag shrinks velocity by 1 / (1 + drag * dt)
// each fixed step. Settings keep their values while the object is inactive or pooled; the
// velocity too.
class Rigidbody final : public Cloneable<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // A kinematic body ignores forces and gravity and follows its transform. Turning it back
  // into a dynamic body starts it at rest.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Off: the body touches nothing and reports no contacts; queries still find it.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  RigidbodyConstraints constraints() const { return constraints_; }
  // Also stops any motion along or about the newly frozen axes.
  void SetConstraints(RigidbodyConstraints constraints);

  // World units per second; the frozen axes read 0. A kinematic body reports the velocity
  // of its last scripted motion and ignores SetVelocity.
  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);

  // Ignored for kinematic bodies and while the object is inactive. Wakes the body.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // A body that stays slow for a while falls asleep (costs nothing until touched).
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::BulletWorld;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_;  // kept here while not in a world
  Vec3 angularVelocity_;
  PhysicsWorld* world_ = nullptr;  // while registered
  detail::Body* body_ = nullptr;
};

}  // namespace engine
