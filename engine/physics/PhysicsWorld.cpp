/*
 * Turns uneven frame times into whole fixed steps and keeps the layer names and the default for
 * trigger queries; simulation, collision settings and the queries themselves are passed to the
 * BulletWorld it owns. OnPhysics collects time and calls Simulate once per due step, carrying the
 * remainder in accumulator_ to the next frame. Queries settle UseGlobal here, so the layer below
 * receives a plain yes or no about triggers.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"

#include <cmath>

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& /*scene*/)
    : impl_(std::make_unique<detail::BulletWorld>()), layerNames_(MAX_LAYERS) {
  layerNames_[0] = "Default";
  layerNames_[1] = "TransparentFX";
  layerNames_[2] = "Ignore Raycast";
  layerNames_[4] = "Water";
  layerNames_[5] = "UI";
}

// Defined here, where BulletWorld is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysics(float deltaTime) {
  // Written as a negation so that NaN is turned away too; it would otherwise stick in the
  // accumulator.
  if (!(deltaTime > 0)) return;
  accumulator_ += deltaTime;
  // A hair of tolerance: 1/60 s frames must give exactly one step each, whatever the
  // rounding of the accumulated sum.
  constexpr double TOLERANCE = 1e-7;
  int steps = 0;
  // With the default cap of 4, a 0.11 s frame runs four steps of 1/60 s and leaves about 0.043 s;
  // the fmod below then drops two whole steps and keeps 0.01 s.
  while (accumulator_ + TOLERANCE >= FIXED_STEP && steps < maxStepsPerFrame_) {
    Simulate();
    accumulator_ -= FIXED_STEP;
    ++steps;
  }
  // A stall longer than the cap is dropped rather than caught up over the next frames.
  if (accumulator_ + TOLERANCE >= FIXED_STEP)
    accumulator_ = std::fmod(accumulator_, static_cast<double>(FIXED_STEP));
  // The tolerance can let a step run up to 1e-7 s early, which leaves a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::Simulate() {
  impl_->Step(FIXED_STEP);
  // Counted even when the world skips the step as idle.
  ++stepCount_;
}

void PhysicsWorld::SyncTransforms() { impl_->Prepare(); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { impl_->SetGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  impl_->IgnoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return impl_->GetIgnoreLayerCollision(a, b);
}

int PhysicsWorld::solverIterations() const { return impl_->solverIterations(); }
void PhysicsWorld::SetSolverIterations(int iterations) { impl_->SetSolverIterations(iterations); }
bool PhysicsWorld::contactCacheEnabled() const { return impl_->contactCacheEnabled(); }
void PhysicsWorld::SetContactCacheEnabled(bool enabled) { impl_->SetContactCacheEnabled(enabled); }

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= MAX_LAYERS) {
    Log::Error("SetLayerName: layers must be between 0 and 31");
    return;
  }
  layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < MAX_LAYERS ? layerNames_[static_cast<size_t>(layer)] : none;
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty name would match the first of them, layer 3 at
  // the start.
  if (name.empty()) return -1;
  // When two layers share a name, the lower one wins.
  for (int i = 0; i < MAX_LAYERS; ++i)
    if (layerNames_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
  // Unsigned, so that layer 31 can be shifted into the top bit.
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
  return static_cast<int>(mask);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                         ? queriesHitTriggers_
                         : triggers == QueryTriggerInteraction::Collide;
  return impl_->Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                                int layerMask, QueryTriggerInteraction triggers) {
  bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                         ? queriesHitTriggers_
                         : triggers == QueryTriggerInteraction::Collide;
  return impl_->OverlapSphere(center, radius, results, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> results;
  OverlapSphere(center, radius, results, layerMask, triggers);
  return results;
}

PhysicsWorld::Stats PhysicsWorld::stats() const { return impl_->stats(); }

bool PhysicsWorld::IsMoving() const { return impl_->AnythingMoves(); }

}  // namespace engine
