#include "engine/app/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetMaxRate(double rate) { rate_ = rate > 0 ? rate : DEFAULT_RATE; }

void FramePacer::FrameDone(double start, bool drewPicture, double secondsUntilNeeded) {
  const double interval = 1.0 / rate_;
  if (lastStart_ < 0 || secondsUntilNeeded <= 0) lastMoving_ = start;
  idle_ = start - lastMoving_ >= SETTLE_TIME;
  // Frame slots at least one interval apart; a frame that started late runs the next one
  // as soon as it can, and the slots move on from there (no burst to catch up).
  double regular = lastStart_ < 0 ? start + interval : std::max(next_ + interval, start);
  lastStart_ = start;
  if (!idle_ || drewPicture) {
    next_ = regular;
    return;
  }
  // Still: wait for the scene's next timer, but look again at the idle pace (components
  // may change the picture in Update: a countdown's text).
  next_ = std::max(regular, start + std::min(IDLE_INTERVAL, secondsUntilNeeded));
}

void FramePacer::Wake(double now) {
  lastMoving_ = now;
  idle_ = false;
  double earliest = lastStart_ < 0 ? now : lastStart_ + 1.0 / rate_;
  next_ = std::max(earliest, now);
}

}  // namespace engine
