#pragma once

#include <chrono>

namespace engine {

// Calendar time for the few game features that count real days and hours (daily
// gifts, the daily play-time report). The frame clock is simulated and stops when
// the game does, so these read this instead; tests install a FakeWallClock.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~WallClock() = default;
  // The current UTC time.
  virtual TimePoint Now() const = 0;

  // The clock game code reads: the installed one, else the system clock.
  static WallClock& Current();
  // Null restores the system clock. The caller keeps `clock` alive while installed.
  static void SetCurrent(WallClock* clock);
};

// The operating system's real-time clock.
class SystemWallClock final : public WallClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to.
class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(TimePoint start = TimePoint{}) : now_(start) {}
  TimePoint Now() const override { return now_; }
  void Set(TimePoint now) { now_ = now; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  TimePoint now_;
};

// Installs a clock for the lifetime of the object, then puts the previous one back.
class ScopedWallClock {
 public:
  explicit ScopedWallClock(WallClock& clock);
  ~ScopedWallClock();
  ScopedWallClock(const ScopedWallClock&) = delete;
  ScopedWallClock& operator=(const ScopedWallClock&) = delete;

 private:
  WallClock* previous_;
};

}  // namespace engine
