/*
 * Works out whether an object is active from its own flag and its ancestors' flags, and tells the
 * scene when that result changes or a component is attached.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first: their destructors may still look at the object.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  if (isTemplate_) return false;
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  // Under an inactive parent both values are false, so only the flag changes and no hook runs.
  if (was != now) scene_->PropagateActive(*this, now);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before the scene learns of the component, because Awake may run inside
  // RunLifecycleOnAttach and use it.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (!isTemplate_) {
    scene_->RegisterComponent(raw);
    scene_->RunLifecycleOnAttach(*raw);
  }
}

}  // namespace engine
