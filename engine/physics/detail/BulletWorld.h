#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/ContactCache.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/ShapeCache.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btOverlappingPairCache;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine::detail {

// The Bullet side of a PhysicsWorld: the dynamics world, the bodies mirrored from the scene
// and the bookkeeping that keeps the two in step. See PhysicsWorld for the rules.
class BulletWorld {
 public:
  // Sleep when slower than this for DEACTIVATION_TIME. Bullet's own values: stricter ones
  // (0.3 / 0.5 were tried) keep piles of 220 and more awake for good, since a pile is one
  // island and sleeps only when every piece in it is calm.
  static constexpr float LINEAR_SLEEP_THRESHOLD = 0.8f;   // units / s
  static constexpr float ANGULAR_SLEEP_THRESHOLD = 1.0f;  // rad / s
  // Seconds a body must stay below those speeds before it may sleep.
  static constexpr float DEACTIVATION_TIME = 0.5f;
  // Solver iterations. Measured on dropped piles with the contact cache: 5 settle piles of
  // 110 to 440 as fast as 10 did without it, at half the solver's cost; a pile of 880 is too
  // deep for 5 (it settles twice as slowly and sinks into itself twice as far), so while
  // more than LARGE_PILE_BODIES bodies are awake a step uses twice the iterations.
  static constexpr int DEFAULT_SOLVER_ITERATIONS = 5;
  static constexpr int LARGE_PILE_BODIES = 600;

  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // ----- registration, from the components' OnEnable / OnDisable and setters
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  // Trigger flag, material or geometry changed.
  void ColliderChanged(Collider& collider, bool geometry);
  Body& Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  // Pushes the components' settings into Bullet now.
  void Configure(Body& body);
  // The body's kind, filter or shape changed: re-insert it before the next step or query.
  void MarkPending(Body& body);

  // ----- stepping
  // One fixed step, then the contact callbacks.
  void Step(float dt);
  // Applies pending changes and moved transforms (before steps and queries). True when
  // anything was changed.
  bool Prepare();

  // ----- queries
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers);
  int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results, int layerMask,
                    bool hitTriggers);

  // ----- settings
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  int solverIterations() const;
  void SetSolverIterations(int iterations);
  bool contactCacheEnabled() const { return contactCache_.enabled(); }
  void SetContactCacheEnabled(bool enabled) { contactCache_.SetEnabled(enabled); }

  PhysicsWorld::Stats stats() const;
  // A dynamic body is awake or a kinematic one still sweeps from its last move.
  bool AnythingMoves() const;

  // Bullet damping that gives v *= 1 / (1 + drag * dt) per step of dt: Bullet scales
  // velocity by (1 - damping)^dt each step, so damping = 1 - (1 + drag * dt)^(-1 / dt).
  // Kept below 1 in single precision (drag up to ~19 per second at 60 Hz is exact;
  // beyond, Bullet would round it to a dead stop).
  static float DampingFor(float drag, float dt);

 private:
  Body* FindBody(const GameObject& object) const;
  Body& GetOrCreateBody(GameObject& object);
  void DestroyBodyIfUnused(Body& body);
  void ResolveShape(Body& body);
  bool ApplyPending();
  bool PushMovedTransforms();
  void Place(Body& body, bool teleport);
  int AwakeDynamicBodies() const;
  void WakeTouching(const Body& body);
  void WriteBack();
  void DeliverContacts(std::vector<ContactEvent>& events);
  void Deliver(Collider& receiver, Collider& other, const ContactEvent& event, bool receiverIsA);
  int GroupOf(const Body& body) const;
  int MaskOf(const Body& body) const;
  void RefreshAllFilters();

  ContactCache contactCache_;  // outlives the dispatcher and the pair cache that call it
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btOverlappingPairCache> pairCache_;  // the broadphase's, outlives it
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btEmptyShape emptyShape_;

  std::vector<std::unique_ptr<Body>> bodies_;  // creation order
  std::unordered_map<const GameObject*, Body*> byObject_;
  std::vector<Body*> pending_;  // in the order changes were made
  ShapeCache shapes_;
  ContactTracker contacts_;
  std::vector<ContactEvent> events_;

  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, PhysicsWorld::MAX_LAYERS> collidesWith_;  // bit j of row i: i meets j
  uint32_t nextSerial_ = 1;
  int solverIterations_ = DEFAULT_SOLVER_ITERATIONS;
  bool aabbsStale_ = false;
  int idleSteps_ = 0;  // steps skipped because nothing could move
  bool delivering_ = false;
};

}  // namespace engine::detail
