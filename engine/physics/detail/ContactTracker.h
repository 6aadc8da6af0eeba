#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace engine::detail {

// A pair that started touching in the last step. `a` is the older body's collider; the
// normal points from b towards a.
struct ContactEvent {
  uint64_t key = 0;
  bool trigger = false;
  Ref<Collider> a, b;
  Vec3 point;
  Vec3 normal;
};

// Finds the pairs that touch after each step and reports the new ones. A pair is keyed by
// its two bodies' serials and its kind (collision or trigger), so switching a collider to a
// trigger starts a new pair. A collision pair starts when its closest points come within a
// small slop, a trigger pair when the shapes overlap; either lasts while Bullet keeps a
// contact point for it (hysteresis: resting contacts that flicker by a hair do not repeat).
class ContactTracker {
 public:
  static constexpr float TOUCH_SLOP = 0.005f;

  // Appends the new pairs, in key order.
  void Update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
  int pairCount() const { return static_cast<int>(previous_.size()); }
  // How far the deepest point of a solid pair overlapped after the last update (>= 0).
  float deepestPenetration() const { return deepest_; }

 private:
  std::vector<uint64_t> previous_;  // sorted
  std::vector<uint64_t> current_;
  float deepest_ = 0;
};

}  // namespace engine::detail
