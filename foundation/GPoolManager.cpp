/*
 * Keeps the copies of a template in two lists of weak references, lent and waiting, and moves them
 * between the two. Spawn finds the pool by the template's address and hands a copy out active and
 * without a parent. The despawn calls go through DespawnAndReset, which parks the object under the
 * manager and pushes it on the waiting list. The bulk calls share m_Buffer as scratch space.
 */
#include "foundation/GPoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

using engine::GameObject;

GameObject* GPoolManager::ObjectPool::Get() {
  GameObject* obj = nullptr;
  if (!_objectPool.empty()) {
    obj = _objectPool.back().get();
    // Popped before the null test, so an entry whose object is gone is dropped and not met again.
    _objectPool.pop_back();
    if (!obj) return nullptr;  // destroyed while it waited in the pool
  } else {
    obj = Create();
    if (!obj) return nullptr;
  }
  // Being listed here is what lets Check recognise the object when it is given back.
  _spawned.emplace_back(obj);
  return obj;
}

// An object that was not lent is stacked all the same, so callers make sure of that first.
void GPoolManager::ObjectPool::Push(GameObject* obj) {
  auto it = std::find_if(_spawned.begin(), _spawned.end(), [obj](auto& r) { return r.get() == obj; });
  if (it != _spawned.end()) _spawned.erase(it);
  _objectPool.emplace_back(obj);
}

bool GPoolManager::ObjectPool::Check(const GameObject* obj) const {
  return std::any_of(_spawned.begin(), _spawned.end(), [obj](auto& r) { return r.get() == obj; });
}

GameObject* GPoolManager::ObjectPool::Create() {
  GameObject* templ = _gameObject.get();
  if (!templ) return nullptr;
  return templ->scene().Instantiate(*templ);
}

// Fills a separate list because Push erases from _spawned, which would break a loop running over
// it directly.
std::vector<GameObject*>& GPoolManager::ObjectPool::GetSpawned(std::vector<GameObject*>& buffer) const {
  buffer.clear();
  for (auto& r : _spawned)
    if (GameObject* g = r.get()) buffer.push_back(g);
  return buffer;
}

GameObject* GPoolManager::Spawn(GameObject* templ) {
  if (!templ) {
    engine::Log::Error("Error Unable Spawn null Object");
    return nullptr;
  }
  GameObject* obj = nullptr;
  for (auto& pool : m_Pools) {
    if (pool->gameObject() != templ) continue;
    obj = pool->Get();
    break;
  }
  if (!obj) {
    m_Pools.push_back(std::make_unique<ObjectPool>(templ));
    obj = m_Pools.back()->Get();
  }
  if (!obj) return nullptr;
  obj->SetActive(true);
  obj->transform().SetParent(nullptr);
  return obj;
}

void GPoolManager::DespawnAndReset(ObjectPool& pool, GameObject* obj) {
  obj->SetActive(false);
  obj->transform().SetParent(&transform());
  pool.Push(obj);
}

void GPoolManager::Despawn(GameObject* obj) {
  if (!obj) {
    engine::Log::Error("Error Unable Despawn null Object");
    return;
  }
  bool found = false;
  for (auto& pool : m_Pools) {
    if (!pool->Check(obj)) continue;
    DespawnAndReset(*pool, obj);
    found = true;
  }
  if (!found) engine::Log::Error("Unknown Despawn Object");
}

void GPoolManager::DespawnAll(GameObject* templ) {
  if (!templ) {
    engine::Log::Error("Error Unable Despawn null Object");
    return;
  }
  for (auto& pool : m_Pools) {
    if (pool->gameObject() != templ) continue;
    pool->GetSpawned(m_Buffer);
    for (GameObject* g : m_Buffer) DespawnAndReset(*pool, g);
    m_Buffer.clear();
    return;
  }
  engine::Log::Error("Unknown Despawn Object");
}

void GPoolManager::DespawnEverything() {
  for (auto& pool : m_Pools) {
    pool->GetSpawned(m_Buffer);
    for (GameObject* g : m_Buffer) DespawnAndReset(*pool, g);
  }
  m_Buffer.clear();
}
