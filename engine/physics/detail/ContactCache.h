#pragma once

#include "engine/physics/detail/PairMap.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <memory>

class btCollisionConfiguration;
class btCollisionObject;
class btPersistentManifold;

namespace engine::detail {

// Skips the full contact test of a body pair that has hardly moved against itself since its
// last one, and refreshes that pair's contact points instead.
//
// In an awake pile most pairs barely move from one step to the next, yet each one costs a
// full hull-against-hull test (two thirds of a step). A pair's entry keeps what its last
// full test saw: the relative pose (the younger body in the older one's frame), the number
// of contact points and, for a touching pair, the older body's rotation.
// - A touching pair whose relative pose moved less than MAX_SHIFT and turned less than
//   MAX_TURN_DEGREES since then, and whose older body turned less than that too (the
//   contact normals are kept in world space), keeps its points: Bullet recomputes their
//   positions and depths from the bodies' poses, as it does after every test. If one of
//   them would come apart (Bullet would drop it: apart along the normal by more than the
//   breaking distance, or slid off sideways), the pair gets the full test instead.
// - A pair that did not touch had a gap wider than the breaking distance; it is skipped
//   while no point of the younger body can have moved that far towards the older one
//   (shift plus turn times the body's reach), so it still does not touch.
// New pairs, trigger pairs and pairs whose Bullet state was rebuilt always get the full test.
//
// Entries are removed when Bullet removes the pair (the bodies' boxes stopped overlapping,
// or a body left the world) or throws its contact state away; the map is the cache's own,
// keyed by the two bodies' serials. Sleeping pairs are not tested at all, cached or not.
// Decisions depend only on the poses, so the same run gives the same steps.
class ContactCache {
 public:
  // Measured on awake piles of 220: looser limits (5 mm / 5 degrees) let the deepest
  // penetration triple.
  static constexpr float MAX_SHIFT = 0.002f;  // units
  static constexpr float MAX_TURN_DEGREES = 3.0f;

  ContactCache();
  ~ContactCache();
  ContactCache(const ContactCache&) = delete;
  ContactCache& operator=(const ContactCache&) = delete;

  // The dispatcher and the broadphase's pair cache of a world that uses this cache (they
  // report to it for as long as they live; it must outlive them).
  std::unique_ptr<btCollisionDispatcher> MakeDispatcher(btCollisionConfiguration& config);
  std::unique_ptr<btOverlappingPairCache> MakePairCache();

  bool enabled() const { return enabled_; }
  // Off: every pair gets the full test (entries are dropped).
  void SetEnabled(bool enabled);

  // Pairs tested in full and pairs refreshed from their cached points since BeginStep
  // (called before each step).
  void BeginStep() { full_ = cached_ = 0; }
  int fullTests() const { return full_; }
  int cachedTests() const { return cached_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }

 private:
  class Dispatcher;
  class PairCache;
  // What the last full test saw. Plain floats and rotations as quaternions, so that an
  // entry and its key fill one cache line.
  struct Entry {
    btPersistentManifold* manifold;  // the pair's contact points, Bullet's
    float origin[3];    // the younger body's origin in the older one's frame
    float rotation[4];  // and its rotation there
    int points;         // contact points then (only a full test adds or drops them)
    union {
      float olderRotation[4];  // with points: the older body's rotation in the world
      struct {
        float reach;      // farthest point of the younger body's shape from its origin
        float breaking;   // the manifold's breaking distance
      } apart;            // without points
    };
  };
  static_assert(sizeof(Entry) <= 56, "an entry and its key fill one cache line");

  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void Test(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void Remember(Entry& entry, btBroadphasePair& pair, const btCollisionObject& older,
                const btCollisionObject& younger);
  bool TryRefresh(const Entry& entry, const btTransform& older, const btTransform& younger);
  void Forget(const btBroadphaseProxy* a, const btBroadphaseProxy* b);

  PairMap<Entry> entries_;
  btManifoldArray manifolds_;  // scratch, keeps its capacity
  bool enabled_ = true;
  int full_ = 0, cached_ = 0;
};

}  // namespace engine::detail
