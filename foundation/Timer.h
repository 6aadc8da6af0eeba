#pragma once

namespace ZembraLibs {

// Measures a repeating interval in frame time. It starts at nine tenths of its
// period, so the first period ends a tenth of a period after it starts updating.
class Timer {
 public:
  explicit Timer(float maxTime) : timer(0.9f * maxTime), maxTime(maxTime) {}
  void Update();
  bool IsReachLimitTime() const { return timer >= maxTime; }
  void Reset() { timer = 0; }
  void SetFull() { timer = maxTime; }

  float timer;
  float maxTime;
};

}  // namespace ZembraLibs
