#include "engine/physics/detail/ContactCache.h"

#include "engine/physics/detail/Body.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

const btScalar COS_MAX_TURN = std::cos(ContactCache::MAX_TURN_DEGREES * SIMD_PI / 180);

void Store(const btMatrix3x3& basis, float* quaternion) {
  btQuaternion q;
  basis.getRotation(q);
  for (int i = 0; i < 4; ++i) quaternion[i] = q[i];
}

// Cosine of the angle of the rotation between `basis` and the stored quaternion:
// (trace(basisᵀ q) - 1) / 2, with q written as a matrix.
btScalar TurnCosine(const btMatrix3x3& m, const float* q) {
  const btScalar x = q[0], y = q[1], z = q[2], w = q[3];
  const btScalar r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i)
    sum += m[i].x() * r[i][0] + m[i].y() * r[i][1] + m[i].z() * r[i][2];
  return (sum - 1) * btScalar(0.5);
}

uint64_t KeyOf(uint32_t older, uint32_t younger) {
  return (static_cast<uint64_t>(older) << 32) | younger;
}

Body* BodyOfProxy(const btBroadphaseProxy* proxy) {
  return proxy ? BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

}  // namespace

// Bullet calls the near callback with the dispatcher; ours knows its cache.
class ContactCache::Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration& config, ContactCache& cache)
      : btCollisionDispatcher(&config), cache_(cache) {
    setNearCallback(&ContactCache::NearCallback);
  }
  ContactCache& cache() { return cache_; }

 private:
  ContactCache& cache_;
};

// Every way Bullet drops a pair (boxes apart, a body removed) or throws its contact state
// away goes through here.
class ContactCache::PairCache final : public btHashedOverlappingPairCache {
 public:
  explicit PairCache(ContactCache& cache) : cache_(cache) {}
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override {
    cache_.Forget(a, b);
    return btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  }
  void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) override {
    cache_.Forget(pair.m_pProxy0, pair.m_pProxy1);
    btHashedOverlappingPairCache::cleanOverlappingPair(pair, dispatcher);
  }

 private:
  ContactCache& cache_;
};

ContactCache::ContactCache() = default;
ContactCache::~ContactCache() = default;

std::unique_ptr<btCollisionDispatcher> ContactCache::MakeDispatcher(
    btCollisionConfiguration& config) {
  return std::make_unique<Dispatcher>(config, *this);
}

std::unique_ptr<btOverlappingPairCache> ContactCache::MakePairCache() {
  return std::make_unique<PairCache>(*this);
}

void ContactCache::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) entries_.Clear();
}

void ContactCache::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
  static_cast<Dispatcher&>(dispatcher).cache().Test(pair, dispatcher, info);
}

void ContactCache::Test(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                        const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(a, b)) return;  // both asleep, or filtered out
  Body* ba = BodyOf(a);
  Body* bb = BodyOf(b);
  bool trigger = ((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  if (!enabled_ || trigger || !ba || !bb ||
      info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    ++full_;
    return;
  }
  bool swap = ba->serial > bb->serial;
  const btCollisionObject* older = swap ? b : a;
  const btCollisionObject* younger = swap ? a : b;
  uint64_t key = swap ? KeyOf(bb->serial, ba->serial) : KeyOf(ba->serial, bb->serial);
  Entry* found = entries_.Find(key);
  // An algorithm Bullet threw away (and our entry with it) is made anew by the full test.
  if (found && pair.m_algorithm && found->manifold &&
      TryRefresh(*found, older->getWorldTransform(), younger->getWorldTransform())) {
    ++cached_;
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  ++full_;
  Remember(found ? *found : entries_[key], pair, *older, *younger);
}

void ContactCache::Remember(Entry& e, btBroadphasePair& pair, const btCollisionObject& older,
                            const btCollisionObject& younger) {
  btTransform relative = older.getWorldTransform().inverseTimes(younger.getWorldTransform());
  for (int i = 0; i < 3; ++i) e.origin[i] = relative.getOrigin()[i];
  Store(relative.getBasis(), e.rotation);
  e.manifold = nullptr;
  if (!pair.m_algorithm) return;
  manifolds_.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds_);
  if (manifolds_.size() != 1) return;
  e.manifold = manifolds_[0];
  e.points = e.manifold->getNumContacts();
  if (e.points > 0) {
    Store(older.getWorldTransform().getBasis(), e.olderRotation);
  } else {
    btVector3 centre;
    btScalar radius = 0;
    younger.getCollisionShape()->getBoundingSphere(centre, radius);
    e.apart.reach = centre.length() + radius;
    e.apart.breaking = e.manifold->getContactBreakingThreshold();
  }
}

bool ContactCache::TryRefresh(const Entry& e, const btTransform& older,
                              const btTransform& younger) {
  btTransform relative = older.inverseTimes(younger);
  btVector3 shift = relative.getOrigin() - btVector3(e.origin[0], e.origin[1], e.origin[2]);
  btScalar turn = TurnCosine(relative.getBasis(), e.rotation);
  if (e.points == 0) {
    // No contact point at the last test: the gap was wider than the breaking distance. While
    // no point of the younger body can have come that far towards the older one, the pair
    // still does not touch.
    btScalar moved =
        shift.length() + std::sqrt(std::max(btScalar(0), 2 * (1 - turn))) * e.apart.reach;
    return moved < e.apart.breaking;
  }
  if (shift.length2() > MAX_SHIFT * MAX_SHIFT || turn < COS_MAX_TURN) return false;
  // The contact normals are kept in world space: the pair may not have turned as a whole.
  if (TurnCosine(older.getBasis(), e.olderRotation) < COS_MAX_TURN) return false;
  // The points as Bullet refreshes them; one it would drop (apart by more than the breaking
  // distance along the normal, or slid off sideways) means the contact has changed.
  btPersistentManifold& m = *e.manifold;
  const btTransform& t0 = m.getBody0()->getWorldTransform();
  const btTransform& t1 = m.getBody1()->getWorldTransform();
  const btScalar limit = m.getContactBreakingThreshold();
  for (int i = 0; i < e.points; ++i) {
    const btManifoldPoint& p = m.getContactPoint(i);
    btVector3 onA = t0(p.m_localPointA), onB = t1(p.m_localPointB);
    btScalar distance = (onA - onB).dot(p.m_normalWorldOnB);
    if (distance > limit) return false;
    btVector3 slide = onB - (onA - p.m_normalWorldOnB * distance);
    if (slide.length2() > limit * limit) return false;
  }
  m.refreshContactPoints(t0, t1);
  return true;
}

void ContactCache::Forget(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  if (entries_.size() == 0) return;
  Body* ba = BodyOfProxy(a);
  Body* bb = BodyOfProxy(b);
  if (!ba || !bb) return;
  entries_.Erase(ba->serial > bb->serial ? KeyOf(bb->serial, ba->serial)
                                         : KeyOf(ba->serial, bb->serial));
}

}  // namespace engine::detail
