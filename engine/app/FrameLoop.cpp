/*
 * Each step hands the clock's next delta to the scene; everything else here decides how many steps
 * to run and when the next is needed.
 */
#include "engine/app/FrameLoop.h"

#include "engine/platform/MainThreadQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

void FrameLoop::Step() { scene_.Frame(clock_.NextDelta()); }

void FrameLoop::StepFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) Step();
}

void FrameLoop::AdvanceSeconds(double seconds) {
  // The microsecond of slack keeps rounding in the summed frame times from costing an extra frame.
  double target = scene_.time().time + seconds - 1e-6;
  while (scene_.time().time < target && !quit_) Step();
}

double FrameLoop::SecondsUntilNeeded() const {
  Input& input = scene_.input();
  if (input.HasPending() || input.AnyHeld() || scene_.mainThread().Pending() > 0 || scene_.SystemsMoving())
    return 0;
  return std::min(scene_.tweens().SecondsUntilActive(), scene_.routines().SecondsUntilDue());
}

void FrameLoop::SetApplicationPaused(bool paused) {
  // A repeated call with the same state sends nothing, so the scene sees each change once.
  if (paused == paused_) return;
  paused_ = paused;
  // Going away: focus is lost first, then the pause. Coming back: the reverse.
  if (paused) {
    scene_.SendApplicationFocus(false);
    scene_.SendApplicationPause(true);
  } else {
    scene_.SendApplicationPause(false);
    scene_.SendApplicationFocus(true);
  }
}

}  // namespace engine
