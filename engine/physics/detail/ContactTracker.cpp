/*
 * Turns Bullet's contact manifolds into a sorted list of touching pairs and appends an event for
 * each pair that the previous update did not list. Update filters the manifolds into current_,
 * looks each key up in previous_, then swaps the two lists, so every call is compared with the one
 * before it. The newly added events are sorted and thinned last.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/Body.h"
#include "engine/physics/detail/Convert.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine::detail {
namespace {

// Bit 0 holds the kind, bits 1 to 32 hold hi and the bits above hold lo, so lo must stay below
// 2^31 to fit.
uint64_t KeyOf(uint32_t lo, uint32_t hi, bool trigger) {
  return (static_cast<uint64_t>(lo) << 33) | (static_cast<uint64_t>(hi) << 1) | (trigger ? 1u : 0u);
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events) {
  current_.clear();
  deepest_ = 0;
  size_t first = events.size();
  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    Body* a = BodyOf(m->getBody0());
    Body* b = BodyOf(m->getBody1());
    if (!a || !b || !a->collider() || !b->collider()) continue;
    if (!a->rigidbody && !b->rigidbody) continue;
    bool trigger = a->collider()->isTrigger() || b->collider()->isTrigger();
    if (!trigger && !a->isDynamic() && !b->isDynamic()) continue;
    bool swap = a->serial > b->serial;
    uint64_t key =
        swap ? KeyOf(b->serial, a->serial, trigger) : KeyOf(a->serial, b->serial, trigger);

    int deepest = 0;
    for (int p = 1; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
        deepest = p;
    const btManifoldPoint& cp = m->getContactPoint(deepest);
    if (!trigger) deepest_ = std::max(deepest_, -cp.getDistance());
    bool was = std::binary_search(previous_.begin(), previous_.end(), key);
    // At a gap of 0.008 a new solid pair is skipped, while one already in previous_ stays listed.
    if (!was && cp.getDistance() > (trigger ? 0.0f : TOUCH_SLOP)) continue;
    current_.push_back(key);
    if (was) continue;

    ContactEvent e;
    e.key = key;
    e.trigger = trigger;
    e.a = swap ? b->collider() : a->collider();
    e.b = swap ? a->collider() : b->collider();
    e.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body1 towards body0.
    Vec3 n = FromBt(cp.m_normalWorldOnB);
    // With swap set, e.a is body1, so the normal is flipped to point towards it.
    e.normal = swap ? -n : n;
    events.push_back(std::move(e));
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
  // The next update's binary search relies on the sort above.
  previous_.swap(current_);

  auto begin = events.begin() + static_cast<std::ptrdiff_t>(first);
  // Taken after the pushes, which may have reallocated events. The stable sort lets the first
  // manifold's event win when a pair has several.
  std::stable_sort(begin, events.end(),
                   [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
  events.erase(
      std::unique(begin, events.end(),
                  [](const ContactEvent& x, const ContactEvent& y) { return x.key == y.key; }),
      events.end());
}

}  // namespace engine::detail
