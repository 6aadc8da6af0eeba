/*
 * Connects a component to its object and scene: lookups are forwarded to the game object, changes
 * of the enabled flag are reported to the scene, and routines go to the scene's scheduler with
 * this component as owner. The forwarding calls need a component that is already attached.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Only the enabled flag is copied, so a clone starts unattached and not yet awoken, and goes
// through its own lifecycle.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || gameObject_->isTemplate()) return;
  if (enabled) {
    // Under an inactive object nothing is reported; PropagateActive reaches the component once the
    // object becomes active.
    if (gameObject_->activeInHierarchy()) scene().ComponentBecameActive(*this);
  } else {
    // Leads to OnDisable but leaves this component's routines running; deactivating the object is
    // what stops them.
    scene().ComponentBecameInactive(*this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return scene().routines().Start(this, std::move(routine));
}

void Component::StopAllCoroutines() { scene().routines().StopAllOwnedBy(this); }

}  // namespace engine
