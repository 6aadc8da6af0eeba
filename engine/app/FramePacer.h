#pragma once

namespace engine {

// When a window's next frame runs. Frames are never more frequent than the rate cap (the
// display's refresh rate, or what --fps asks), whether or not the buffer swap waits for
// the display. Once the scene has been still for SETTLE_TIME (nothing to dispatch, no
// tween, routine, awake body or live particle: FrameLoop::SecondsUntilNeeded) and the
// last frame showed no new picture, frames drop to one per IDLE_INTERVAL or the scene's
// next timer, whichever comes first; input wakes the loop at once (Wake).
//
// It only keeps times (monotonic seconds, any origin): the native loop sleeps until
// nextFrameAt(), a browser loop, called once per animation frame, asks Due() instead.
class FramePacer {
 public:
  static constexpr double DEFAULT_RATE = 60;
  // Shorter than the real clock's longest frame, so idle frames keep real time.
  static constexpr double IDLE_INTERVAL = 1.0 / 12;
  static constexpr double SETTLE_TIME = 0.5;

  explicit FramePacer(double maxRate = DEFAULT_RATE) { SetMaxRate(maxRate); }

  // Frames per second at most; 0 or less (a display that does not tell) gives 60.
  void SetMaxRate(double rate);
  double maxRate() const { return rate_; }

  // After a frame that started at `start`: whether it showed a new picture, and the
  // scene's FrameLoop::SecondsUntilNeeded() at its end.
  void FrameDone(double start, bool drewPicture, double secondsUntilNeeded);
  // Something outside the scene happened at `now` (input, a resize, the window uncovered):
  // the next frame runs as soon as the rate cap allows.
  void Wake(double now);

  double nextFrameAt() const { return next_; }
  bool Due(double now) const { return now >= next_; }
  // Frames run at the idle pace.
  bool idle() const { return idle_; }

 private:
  double rate_ = DEFAULT_RATE;
  double next_ = 0;
  double lastStart_ = -1;
  double lastMoving_ = -1;
  bool idle_ = false;
};

}  // namespace engine
