#pragma once

#include <chrono>

namespace engine {

// Time values of one scene, advanced once per frame by Scene::Frame.
struct FrameTime {
  float deltaTime = 0;          // seconds this frame took (scaled)
  float unscaledDeltaTime = 0;  // the same, ignoring the time scale
  double time = 0;              // scene time since start
  double unscaledTime = 0;      // real time since start (simulated in headless runs)
  int frameCount = 0;           // frames run so far; the frame being run has this number
  float timeScale = 1;          // the game leaves it at 1
  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;

  void Advance(float unscaledDelta) {
    unscaledDeltaTime = unscaledDelta;
    deltaTime = unscaledDelta * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDelta;
    ++frameCount;
  }
};

// Static access to the current scene's time, for game code.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static int frameCount();
  static constexpr float fixedDeltaTime() { return FrameTime::kFixedDeltaTime; }
};

// Where frame durations come from.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Duration of the next frame in seconds.
  virtual float NextDelta() = 0;
};

// Exactly 1/60 s per frame, as fast as the CPU allows: runs replay exactly.
class HeadlessClock final : public FrameClock {
 public:
  float NextDelta() override { return FrameTime::kFixedDeltaTime; }
};

// Wall-clock frame durations for the window, clamped so that a stall (a debugger,
// a dragged window) does not become one giant step.
class RealClock final : public FrameClock {
 public:
  static constexpr float kMaxDelta = 0.1f;
  float NextDelta() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace engine
