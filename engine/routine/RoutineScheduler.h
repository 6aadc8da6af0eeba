#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Component;
class Scene;

// One started routine: its root frame, the frame that is waiting and what it waits for.
struct RoutineTask {
  Scene* scene = nullptr;
  Ref<Component> owner;
  bool hasOwner = false;
  Routine root;
  std::coroutine_handle<> leaf;
  RoutineWait wait;
  bool running = false;
  bool finished = false;
  bool killed = false;
};

// Handle to a started routine. Stays valid (and harmless) after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool IsRunning() const;
  // Ends the routine; none of its code runs afterwards.
  void Kill();
  bool operator==(const RoutineHandle& o) const { return task_.lock() == o.task_.lock(); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

// Runs the routines of one scene. Owned by the Scene.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by `owner` (may be null for scene-owned routines):
  // it runs at once up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  // Calls `fn` after `seconds` (scene time, or real time when `realTime`).
  RoutineHandle DelayCall(Component* owner, float seconds, std::function<void()> fn, bool realTime = true);

  void StopAllOwnedBy(const Component* owner);
  void StopAll();
  // Resumes every routine whose wait has ended. Called once per frame.
  void ResumeDue();
  int RunningCount() const;
  // Seconds until a routine next resumes: 0 when one waits for the next frame, the time
  // left of the earliest timed wait, infinity when none is due by time (a routine waiting
  // for a condition is checked whenever a frame runs, and counted as never due here).
  double SecondsUntilDue() const;

  // Used by the wait types while a routine suspends.
  static void Suspend(std::coroutine_handle<> leaf, RoutineTask* task, RoutineWait wait);

 private:
  bool IsDue(RoutineTask& t) const;
  void Run(RoutineTask& t, std::coroutine_handle<> h);
  void Destroy(RoutineTask& t);
  void Compact();

  Scene& scene_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  bool inPass_ = false;
};

}  // namespace engine
