/*
 * Keeps the started routines of a scene and resumes those whose wait has ended. Start runs a
 * routine to its first wait; from then on ResumeDue asks IsDue once per pass and continues the
 * task at its stored leaf frame. Stopping only sets the killed flag, and the frames are freed
 * later, because a routine may stop itself while its own frame is executing.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Waits end on the first frame whose time has reached the target; the margin
// absorbs float rounding of accumulated frame times (30 frames of 1/60 s is 0.5 s).
constexpr double kTimeMargin = 1e-5;

// Parameters are taken by value so that they live in the coroutine frame, which outlasts the
// DelayCall that passed them.
Routine DelayRoutine(float seconds, bool realTime, std::function<void()> fn) {
  if (realTime)
    co_await WaitRealSeconds(seconds);
  else
    co_await WaitSeconds(seconds);
  fn();
}

}  // namespace

bool RoutineHandle::IsRunning() const {
  auto t = task_.lock();
  return t && !t->finished && !t->killed;
}

void RoutineHandle::Kill() {
  if (auto t = task_.lock()) t->killed = true;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Suspend(std::coroutine_handle<> leaf, RoutineTask* task, RoutineWait wait) {
  // The innermost waiting frame, not the root, so that a nested routine continues where it
  // stopped.
  task->leaf = leaf;
  task->wait = std::move(wait);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_shared<RoutineTask>();
  task->scene = &scene_;
  task->owner = owner;
  task->hasOwner = owner != nullptr;
  Routine::Handle h = routine.release();
  h.promise().task = task.get();
  task->root = Routine(h);
  // Listed before the first step, so that StopAll or StopAllOwnedBy called from within that step
  // reaches this task too.
  tasks_.push_back(task);
  Run(*task, h);
  // A routine that never waited, or was killed during its first step, is freed at once; its handle
  // then reports that it is not running.
  if (task->finished || task->killed) {
    Destroy(*task);
    std::erase(tasks_, task);
  }
  return RoutineHandle(task);
}

RoutineHandle RoutineScheduler::DelayCall(Component* owner, float seconds, std::function<void()> fn,
                                          bool realTime) {
  return Start(owner, DelayRoutine(seconds, realTime, std::move(fn)));
}

void RoutineScheduler::Run(RoutineTask& t, std::coroutine_handle<> h) {
  t.running = true;
  // Must come before resume(), because the routine stores its next wait during that call.
  t.wait = {};
  h.resume();
  t.running = false;
}

void RoutineScheduler::Destroy(RoutineTask& t) {
  t.killed = true;
  t.finished = true;
  t.leaf = {};
  t.wait = {};
  t.root = Routine();  // destroys the root frame and, through it, every nested frame
}

bool RoutineScheduler::IsDue(RoutineTask& t) const {
  const FrameTime& time = scene_.time();
  switch (t.wait.kind) {
    // With a target of 0.5, a clock at 0.499995 is due, while one at 0.4999 is not.
    case RoutineWait::Kind::Seconds: return time.time + kTimeMargin >= t.wait.until;
    case RoutineWait::Kind::RealSeconds: return time.unscaledTime + kTimeMargin >= t.wait.until;
    case RoutineWait::Kind::NextFrame: return time.frameCount > t.wait.frame;
    case RoutineWait::Kind::Until: return t.wait.predicate && t.wait.predicate();
    case RoutineWait::Kind::None: return true;
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  inPass_ = true;
  // Routines started during the pass ran their first step already; they wait for the next frame.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
    // Holds its own pointer because a routine that starts another can reallocate tasks_ while this
    // one runs.
    std::shared_ptr<RoutineTask> t = tasks_[i];
    if (t->finished || t->killed) continue;
    // A dead owner reads as null; hasOwner tells that apart from a scene-owned routine, which
    // never had one.
    if (t->hasOwner && !t->owner) {
      t->killed = true;
      continue;
    }
    if (!IsDue(*t)) continue;
    Run(*t, t->leaf);
  }
  inPass_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  // A killed task that is still executing is left alone, and since its finished flag stays false
  // it also stays listed.
  for (auto& t : tasks_)
    if ((t->finished || t->killed) && !t->running) Destroy(*t);
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
  for (auto& t : tasks_)
    if (t->hasOwner && t->owner.get() == owner) t->killed = true;
  // Erasing during a pass would shift the indices ResumeDue walks, so the pass compacts at its end
  // instead.
  if (!inPass_) Compact();
}

void RoutineScheduler::StopAll() {
  for (auto& t : tasks_) t->killed = true;
  if (!inPass_) Compact();
}

double RoutineScheduler::SecondsUntilDue() const {
  const FrameTime& time = scene_.time();
  double soonest = std::numeric_limits<double>::infinity();
  for (auto& t : tasks_) {
    if (t->finished || t->killed) continue;
    switch (t->wait.kind) {
      case RoutineWait::Kind::Seconds:
        soonest = std::min(soonest, t->wait.until - time.time);
        break;
      case RoutineWait::Kind::RealSeconds:
        soonest = std::min(soonest, t->wait.until - time.unscaledTime);
        break;
      case RoutineWait::Kind::NextFrame:
      case RoutineWait::Kind::None:
        return 0;
      case RoutineWait::Kind::Until:
        break;
    }
  }
  // A wait that is overdue, say until 2.0 at time 2.5, gives -0.5 and is reported as 0.
  return std::max(soonest, 0.0);
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) {
    return !t->finished && !t->killed;
  }));
}

}  // namespace engine
