#pragma once

#include <deque>
#include <list>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

// A pool that reclaims components by polling them: a handed-out component goes
// back to the pool once IsActive says it is no longer busy. Reclaiming runs at
// most once per frame, and only when something is requested. Handing out reuses
// list nodes, so a warm pool allocates nothing.
template <class T>
class PollingPool {
 public:
  explicit PollingPool(T* templ) : templ_(templ) {}
  virtual ~PollingPool() = default;
  PollingPool(const PollingPool&) = delete;
  PollingPool& operator=(const PollingPool&) = delete;

  T* Get() {
    int frame = engine::Scene::Current()->time().frameCount;
    if (lastCheckFrame != frame) {
      lastCheckFrame = frame;
      CheckInUse();
    }
    T* item = nullptr;
    while (!pool.empty() && !item) {
      item = pool.front().get();
      pool.pop_front();
    }
    if (!item) item = Create();
    if (!item) return nullptr;
    if (nodePool.empty()) {
      inuse.emplace_back(item);
    } else {
      nodePool.front() = engine::Ref<T>(item);
      inuse.splice(inuse.end(), nodePool, nodePool.begin());
    }
    item->gameObject().SetActive(true);
    return item;
  }

  void CheckInUse() {
    ++checkPasses;
    for (auto it = inuse.begin(); it != inuse.end();) {
      T* c = it->get();
      if (c && IsActive(c)) {
        ++it;
        continue;
      }
      auto next = std::next(it);
      if (c) {
        c->gameObject().SetActive(false);
        pool.emplace_back(c);
      }
      nodePool.splice(nodePool.end(), inuse, it);
      it = next;
    }
  }

  size_t InUseCount() const { return inuse.size(); }
  size_t PooledCount() const { return pool.size(); }
  int checkPasses = 0;  // reclaim passes run so far

 protected:
  virtual bool IsActive(T* component) = 0;

 private:
  T* Create() {
    if (!templ_) return nullptr;
    engine::GameObject* copy = templ_->scene().Instantiate(templ_->gameObject());
    return copy ? copy->template GetComponent<T>() : nullptr;
  }

  engine::Ref<T> templ_;
  std::deque<engine::Ref<T>> pool;
  std::list<engine::Ref<T>> inuse;
  std::list<engine::Ref<T>> nodePool;
  int lastCheckFrame = -1;
};
