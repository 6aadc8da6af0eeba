#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include "engine/core/StdCompat.h"  // older standard libraries: <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineTask;

// A resumable routine written as a C++20 coroutine:
//
//   Routine Blink(Renderer& r) {
//     for (;;) { r.Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   component.StartCoroutine(Blink(renderer));
//
// A routine runs up to its first wait when it is started, then continues in the
// routine phase of the frame in which its wait ends. `co_await OtherRoutine()`
// runs another routine as a nested step. A routine belongs to the component that
// started it and ends (its frame is destroyed, no further code runs) when that
// component is destroyed or its object is deactivated.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    bool done = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from another routine runs it as a nested step.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for; checked once per frame in the routine phase.
struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double until = 0;      // scene time or real time, by kind
  int frame = 0;         // frame count when the wait began (NextFrame)
  std::function<bool()> predicate;
};

// Wait `seconds` of scene time (never less than until the next frame).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Wait `seconds` of real (unscaled) time, counted from the moment of waiting.
struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Wait until the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Continue as soon as `predicate` is true: at once if it already holds, else in
// the first routine phase where it does.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Continue once `predicate` becomes false.
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
