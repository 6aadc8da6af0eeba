/*
 * Serves game code the current scene's frame time and measures real frame durations for the
 * window.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

// Needs a current scene, as the pointer is dereferenced directly.
static const FrameTime& Now() { return Scene::Current()->time(); }

float Time::deltaTime() { return Now().deltaTime; }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::time() { return Now().time; }
double Time::unscaledTime() { return Now().unscaledTime; }
int Time::frameCount() { return Now().frameCount; }

float RealClock::NextDelta() {
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier reading to subtract, so it reports 1/60 s.
  if (!started_) {
    started_ = true;
    last_ = now;
    return FrameTime::kFixedDeltaTime;
  }
  float d = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // After a 2 s stall this returns 0.1; last_ already holds the true time, so the other 1.9 s are
  // dropped rather than caught up later.
  return std::clamp(d, 0.0f, kMaxDelta);
}

}  // namespace engine
