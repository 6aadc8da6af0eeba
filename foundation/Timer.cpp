/*
 * Advances the timer by frame time, without stopping at the limit.
 */
#include "foundation/Timer.h"

#include "engine/time/Time.h"

namespace ZembraLibs {

void Timer::Update() { timer += engine::Time::deltaTime(); }

}  // namespace ZembraLibs
