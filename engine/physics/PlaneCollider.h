#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An endless plane through its object's position, facing the object's local up: the
// floor. Contacts with a plane are far cheaper than with a box, which matters for a
// pile that lies on it. Static only (a Rigidbody on the same object is ignored for it).
class PlaneCollider final : public Cloneable<PlaneCollider, Collider> {};

}  // namespace engine
