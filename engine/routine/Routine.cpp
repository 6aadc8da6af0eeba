/*
 * Links suspended coroutine frames to the scheduler: each wait type builds a RoutineWait and
 * stores it, with the waiting frame, in the frame's task through RoutineScheduler::Suspend. A
 * nested routine shares its parent's task, and control passes between the two directly. The task
 * pointer must be set before a frame waits, by Start for the root and by co_await for a nested
 * routine.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

// Returning the parent's handle resumes it within the same resume() call, so ending a nested step
// costs no frame. Without a continuation the task is finished, and the noop handle gives control
// back to RoutineScheduler::Run.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  p.done = true;
  if (p.continuation) return p.continuation;
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

// Clearing the continuation makes a failed nested routine end like a root: its parents are never
// resumed.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
  // The frame goes on to final_suspend, which ends the whole task.
  continuation = {};
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  return handle_;
}

static Scene& SceneOf(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  assert(t && "a routine must be started with StartCoroutine before it waits");
  return *t->scene;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = SceneOf(h).time().time + seconds;
  RoutineScheduler::Suspend(h, h.promise().task, std::move(w));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = SceneOf(h).time().unscaledTime + seconds;
  RoutineScheduler::Suspend(h, h.promise().task, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = SceneOf(h).time().frameCount;
  RoutineScheduler::Suspend(h, h.promise().task, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  // Called only for its assert that the routine has a task.
  SceneOf(h);
  RoutineScheduler::Suspend(h, h.promise().task, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = [p = std::move(predicate)] { return !p(); };
  SceneOf(h);
  RoutineScheduler::Suspend(h, h.promise().task, std::move(w));
}

}  // namespace engine
