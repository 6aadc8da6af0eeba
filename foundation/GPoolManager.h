#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "foundation/SingletonMono.h"

// Recycles scene objects made from templates. Spawn lends an active copy of a
// template; Despawn takes it back: the object is deactivated, becomes a child of
// the manager's object and waits on its template's stack for the next Spawn.
class GPoolManager : public Pelorin::SingletonMono<GPoolManager> {
 public:
  // The copies of one template.
  class ObjectPool {
   public:
    explicit ObjectPool(engine::GameObject* templ) : _gameObject(templ), identity_(templ) {}
    // The template, compared by identity.
    const engine::GameObject* gameObject() const { return identity_; }
    // The most recently given-back copy, else a new one; null if a pooled copy was destroyed.
    engine::GameObject* Get();
    void Push(engine::GameObject* obj);
    bool Check(const engine::GameObject* obj) const;
    engine::GameObject* Create();
    std::vector<engine::GameObject*>& GetSpawned(std::vector<engine::GameObject*>& buffer) const;
    size_t pooledCount() const { return _objectPool.size(); }
    size_t spawnedCount() const { return _spawned.size(); }

   private:
    engine::Ref<engine::GameObject> _gameObject;
    const engine::GameObject* identity_;
    std::vector<engine::Ref<engine::GameObject>> _objectPool;  // a stack: back is the top
    std::vector<engine::Ref<engine::GameObject>> _spawned;
    friend class GPoolManager;
  };

  engine::GameObject* Spawn(engine::GameObject* templ);
  void Despawn(engine::GameObject* obj);
  void DespawnAndReset(ObjectPool& pool, engine::GameObject* obj);
  void DespawnAll(engine::GameObject* templ);
  void DespawnEverything();

  const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

 private:
  std::vector<engine::GameObject*> m_Buffer;
  std::vector<std::unique_ptr<ObjectPool>> m_Pools;
};
