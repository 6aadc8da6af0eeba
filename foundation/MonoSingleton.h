#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

// Scene singleton that is only found, never created: null when the scene has none,
// so callers that can run without the manager test for it.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* instance() {
    engine::Scene* scene = engine::Scene::Current();
    // An instance of an older scene that is still alive is not this scene's.
    if (T* t = s_instance.get(); t && &t->scene() == scene) return t;
    s_instance = scene ? scene->FindObjectOfType<T>() : nullptr;
    return s_instance.get();
  }
  static void SetInstance(T* value) { s_instance = value; }
  static T* I() { return instance(); }

 private:
  static inline engine::Ref<T> s_instance;
};
