#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"
#include "engine/time/Time.h"

namespace engine {

class TweenManager;

struct SceneOptions {
  uint64_t seed = 1;
};

// Owns every GameObject, template, routine, tween and system of one running game.
// The most recently created scene is the current one; static facades (Time,
// Random, Screen, singletons) read it.
//
// One frame (Frame) runs, in this order:
//   main-thread queue -> input -> Start / Update / LateUpdate of active components
//   (creation order) -> routines -> tweens (their callbacks fire here) ->
//   physics (systems' OnPhysics) -> deferred destroys -> render (systems' OnRender).
class Scene {
 public:
  explicit Scene(SceneOptions options = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();
  void MakeCurrent();

  // ----- objects
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deep copy of `original` (a template or a live object): same name, tag, layer,
  // active flag, local transform, clonable components and children.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Destroyed at the end of the frame (OnDisable, OnDestroy, then freed).
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // Active object with that name, or null.
  GameObject* Find(std::string_view name) const;
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
      o->GetComponents(out);
    }
    return out;
  }
  size_t ObjectCount() const { return objects_.size(); }

  // ----- templates ("prefabs"): inactive objects outside play, cloned by name.
  GameObject* CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

  // ----- frame
  void Frame(float unscaledDeltaTime);
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  // ----- scene services
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  RandomGenerator& random() { return random_; }
  Input& input() { return input_; }
  Display& display() { return display_; }
  MainThreadQueue& mainThread() { return *mainThread_; }
  std::shared_ptr<MainThreadQueue> mainThreadShared() { return mainThread_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenManager& tweens() { return *tweens_; }

  template <class T>
  T& GetSystem() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemOrder_.push_back(sys.get());
    systems_.emplace(typeid(T), std::move(sys));
    return ref;
  }
  // Some system moves by itself (see SceneSystem::IsMoving).
  bool SystemsMoving() const;
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  GameObject* CloneTree(const GameObject& original, Transform* parent);
  void RegisterComponent(Component* c);
  void RunLifecycleOnAttach(Component& c);
  void PropagateActive(GameObject& root, bool nowActive);
  void ComponentBecameActive(Component& c);
  void ComponentBecameInactive(Component& c);
  void RunStarts();
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);

  FrameTime time_;
  RandomGenerator random_;
  Input input_;
  Display display_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  int lifecycleSuspended_ = 0;
  bool tearingDown_ = false;
  Scene* previousCurrent_ = nullptr;
};

}  // namespace engine
