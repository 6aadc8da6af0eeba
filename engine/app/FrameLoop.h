#pragma once

namespace engine {

class Scene;
class FrameClock;

// Drives a scene frame by frame from a clock. The headless game, the autoplay bot
// and the tests run it with a HeadlessClock (exactly 1/60 s per frame); the window
// runs it with a RealClock between event polling and buffer swaps.
class FrameLoop {
 public:
  FrameLoop(Scene& scene, FrameClock& clock) : scene_(scene), clock_(clock) {}

  // One frame (see Scene for the order inside it).
  void Step();
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of scene time have passed.
  void AdvanceSeconds(double seconds);

  // The application went to the background (true) or came back (false):
  // components get OnApplicationFocus and OnApplicationPause, in the usual order.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // Seconds from now until the scene needs a frame by itself: 0 while something moves
  // (input waiting or held, a tween or routine running, a system moving, work posted to
  // the main thread), else until its earliest timer (a delayed tween or a timed wait);
  // infinity when nothing is pending at all. Routines waiting for a condition and
  // components that animate in Update are not seen here: the window also keeps running
  // frames while the picture changes (see FramePacer).
  double SecondsUntilNeeded() const;

  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  Scene& scene_;
  FrameClock& clock_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace engine
