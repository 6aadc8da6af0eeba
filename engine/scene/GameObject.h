/*
 * Defines the scene node, which owns its components and embeds its transform, so the tree of
 * transforms is also the tree of objects. The component searches are templates that try a
 * dynamic_cast on each component, pass over those waiting for destruction, and follow child or
 * parent transforms to other objects. Scene creates the nodes and reaches into their private state
 * to clone, activate and destroy them.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of the scene: name, tag, layer, active flag, a Transform and components.
// Created and owned by a Scene; destroyed by Scene::Destroy at the end of the frame.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  // Components keep a raw pointer to their object, so it has to stay at one address.
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active; templates are never active in the hierarchy.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  bool isTemplate() const { return isTemplate_; }
  bool isDestroyPending() const { return destroyPending_; }

  // On an active object Awake and OnEnable may have run by the time this returns, so values set
  // through the returned pointer come too late for them. Start comes later, in Scene::RunStarts.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Gives the first match in the order of attachment; asking for a base type also finds components
  // derived from it.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  // Appends without clearing `out`, which lets GetComponentsInChildren gather a whole subtree into
  // one vector.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search for its subtree, as nothing below it can be active.
    // Templates are exempt because activeInHierarchy is false for them in any case.
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate_) return;
    GetComponents(out);
    for (Transform* child : transform_.children())
      child->gameObject().GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    // Begins with this object itself and does not pass over inactive ancestors.
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> c);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // Can be true while an inactive ancestor keeps the object inactive.
  bool activeSelf_ = true;
  // Set by Scene before any component is attached, since AttachComponent skips registration and
  // hooks for templates.
  bool isTemplate_ = false;
  // Set as soon as destruction is requested; the object still exists then, but the scene's
  // searches by name skip it.
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete GameObject type, which Component.h only declares.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
