#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/Time.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Scene;
namespace detail {
class BulletWorld;
}

// The rigid-body world of one scene (Bullet, one thread), got with
// scene.GetSystem<PhysicsWorld>(); colliders and bodies find it themselves.
//
// Time: the physics phase of each frame accumulates the frame's scene time and runs whole
// fixed steps of 1/60 s, at most maxStepsPerFrame() of them (a longer stall is dropped
// rather than caught up). The headless clock gives exactly one step per frame.
//
// One step: structural changes (new, removed or re-shaped bodies) are applied in the order
// they were made; transforms moved by code or tweens are pushed to their bodies (dynamic
// bodies are teleported and keep their velocity, kinematic bodies sweep from their last
// pose so that they push); Bullet steps; dynamic bodies that moved write their pose back to
// their objects; then contact callbacks run. When every body sleeps and nothing was moved or
// changed, the step is skipped: a settled field costs next to nothing.
//
// Tuning (for a pile of up to a few hundred convex pieces): 5 solver iterations, Bullet's
// sleeping thresholds (0.8 units/s, 1 rad/s) held for 0.5 s, rolling and spinning friction
// 0.05 from the colliders' material, a dynamic AABB tree broadphase, no continuous collision
// detection (pieces fall a unit or two at 3 to 6 units/s, walls and floor are thick boxes),
// and a contact cache: a pair that has hardly moved against itself keeps its contact points
// instead of a full test (see detail/ContactCache.h).
//
// Contacts: OnCollisionEnter and OnTriggerEnter fire once when a pair starts touching and
// again only after the pair has separated. A pair needs at least one Rigidbody; a collision
// needs one dynamic body and no trigger; a trigger pair needs a trigger. New pairs are
// delivered in the order of their bodies' creation (lower first, then within a pair the
// older body's object first), to every component of each object, whether enabled or not,
// while the object is still active. Destroying or deactivating objects inside a callback is
// safe: callbacks of objects that became inactive are skipped.
//
// Queries see what the last step left plus any transform moved since. Inactive objects and
// disabled colliders are never hit; layers outside the mask are skipped; triggers are hit
// unless queriesHitTriggers() is off or the query says Ignore.
class PhysicsWorld final : public SceneSystem {
 public:
  static constexpr int MAX_LAYERS = 32;
  static constexpr int ALL_LAYERS = ~0;
  // Everything except layer 2, "Ignore Raycast".
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
  static constexpr float FIXED_STEP = FrameTime::kFixedDeltaTime;
  static constexpr int DEFAULT_MAX_STEPS_PER_FRAME = 4;
  // Longer rays are cut here (an infinite ray would lose all precision).
  static constexpr float MAX_RAY_LENGTH = 10000.0f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhysics(float deltaTime) override;
  // Some dynamic body is awake.
  bool IsMoving() const override;

  // ----- settings
  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);
  // The collision matrix: bodies on layers a and b pass through each other when ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  int maxStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }
  int solverIterations() const;
  void SetSolverIterations(int iterations);
  // Pairs that hardly moved against each other keep their contact points instead of a
  // full contact test (on by default; off is for comparisons).
  bool contactCacheEnabled() const;
  void SetContactCacheEnabled(bool enabled);

  // Layer names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI";
  // the game names its own). NameToLayer gives -1 for an unknown name.
  void SetLayerName(int layer, std::string name);
  const std::string& LayerToName(int layer) const;
  int NameToLayer(std::string_view name) const;
  // Mask of the named layers; unknown names add nothing.
  int GetMask(std::initializer_list<std::string_view> names) const;

  // ----- queries
  // Closest hit within maxDistance along ray.direction (normalised here).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = MAX_RAY_LENGTH,
               int layerMask = DEFAULT_RAYCAST_LAYERS,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders that touch or lie inside the sphere, by creationOrder(); `results` is
  // replaced. Returns their number.
  int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results,
                    int layerMask = ALL_LAYERS,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  std::vector<Collider*> OverlapSphere(
      Vec3 center, float radius, int layerMask = ALL_LAYERS,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // ----- stepping
  // One fixed step now, contact callbacks included (tools and tests; the frame does it).
  void Simulate();
  // Pushes moved transforms to their bodies now (queries and steps do it themselves).
  void SyncTransforms();
  // Fixed steps run so far.
  int stepCount() const { return stepCount_; }

  struct Stats {
    int bodies = 0;         // objects with a body in the world
    int dynamicBodies = 0;  // of those, dynamic
    int awakeBodies = 0;    // dynamic and not sleeping
    int sharedShapes = 0;   // distinct collision shapes alive
    int contactPairs = 0;   // touching pairs after the last step
    int idleSteps = 0;      // steps skipped: everything asleep and nothing moved
    // Of the last step: pairs given the full contact test and pairs that kept their
    // contact points, and the deepest overlap of touching solid pairs (units, >= 0).
    int fullContactTests = 0;
    int cachedContactTests = 0;
    float deepestPenetration = 0;
  };
  Stats stats() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  detail::BulletWorld& impl() { return *impl_; }

  std::unique_ptr<detail::BulletWorld> impl_;
  std::vector<std::string> layerNames_;
  bool queriesHitTriggers_ = true;
  double accumulator_ = 0;
  int maxStepsPerFrame_ = DEFAULT_MAX_STEPS_PER_FRAME;
  int stepCount_ = 0;
};

}  // namespace engine
