#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "foundation/TypeName.h"

namespace Pelorin {

// Scene singleton that always exists: found in the scene, or created on an object
// named "[@" + type name + "]" when the scene has none. Managers derive from it:
//   class GameManager : public Pelorin::SingletonMono<GameManager> { ... };
// The cache is a weak reference, so a destroyed instance (or a new scene) is
// looked up again.
template <class T>
class SingletonMono : public engine::Component {
 public:
  static T* instance() {
    engine::Scene* scene = engine::Scene::Current();
    // An instance of an older scene that is still alive is not this scene's.
    if (T* t = cache_.get(); t && &t->scene() == scene) return t;
    if (!scene) return nullptr;
    T* found = scene->FindObjectOfType<T>();
    if (!found) found = scene->CreateGameObject("[@" + TypeName<T>() + "]")->template AddComponent<T>();
    cache_ = found;
    return found;
  }
  static T* I() { return instance(); }

 private:
  static inline engine::Ref<T> cache_;
};

}  // namespace Pelorin
