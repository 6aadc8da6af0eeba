#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a GameObject. The scene calls the hooks:
//  - Awake once, when the object is first active (at AddComponent if it already is);
//  - OnEnable / OnDisable whenever the component becomes active-and-enabled or stops being so;
//  - Start once, before the first Update;
//  - Update / LateUpdate every frame while active and enabled, in creation order;
//  - OnDestroy when the component or its object is destroyed (if Awake ran).
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component (ends when it is destroyed or deactivated).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle) { handle.Kill(); }
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}

  // Copy of this component for Instantiate; null when the type cannot be cloned.
  // Derive from Cloneable<T> to get it.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable did not yet
  bool destroyPending_ = false;
};

// Gives a component type a Clone() that copy-constructs it.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
