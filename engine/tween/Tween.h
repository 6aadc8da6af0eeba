#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class SequenceCore;

enum class LoopType { Restart, Yoyo, Incremental };

// Internal state of a tween; game code works with the Tween / Sequence handles.
//
// Timing: a tween created during frame N first advances in the tween phase of
// frame N+1, by that frame's unscaled delta (tweens run on real time). Its start
// value is read when its delay has passed. A completion callback runs once,
// inside the tween update, and never for a killed tween. A tween whose target
// object was destroyed is killed silently.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // ----- settings
  std::string id;
  const void* target = nullptr;
  std::weak_ptr<char> targetLife;
  bool watchesTarget = false;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  int loops = 1;  // -1: infinite
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;
  bool relative = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ----- state
  TweenManager* manager = nullptr;
  SequenceCore* parent = nullptr;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool killed = false;
  int createdFrame = 0;
  double delayElapsed = 0;
  double elapsed = 0;  // since the delay ended, across loops
  int completedLoops = 0;

  // Duration of all loops (infinite for infinite loops), without the delay.
  double FullDuration() const;
  bool TargetAlive() const { return !watchesTarget || !targetLife.expired(); }

  // One frame of a top-level tween.
  void Advance(float dt);
  // Reads start values the first time the tween is reached (fires onStart).
  void EnsureStarted();
  // Puts the tween at `t` seconds after its delay and applies its value.
  // Returns true when that is the end of its last loop.
  bool GotoElapsed(double t);
  void Complete();
  void Kill(bool complete);
  void Restart();

 protected:
  // Capture the start value (and make relative ends absolute).
  virtual void Startup() {}
  // Apply the value at `localPos` seconds into one loop (already reversed for
  // yoyo loops) of loop number `loopIndex`.
  virtual void ApplyAt(double localPos, int loopIndex) = 0;
  // Forget what the last pass crossed (callbacks, child completions) when restarting.
  virtual void OnRestart() {}
  float Progress(double localPos) const;
  float Eased(double localPos) const { return EaseValue(ease, Progress(localPos), overshoot); }

 private:
  void FinishTopLevel();
};

// A handle to a tween; cheap to copy. Every setter returns the handle for chaining:
//   Tween t = DOMove(tr, {0, 1, 0}, 0.2f).SetEase(Ease::InQuart).OnComplete([] {...});
// Operations on a killed or empty handle do nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  Tween& SetDelay(float seconds);
  // loops: -1 for infinite.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  // Identity used by Kill / Pause / IsTweening by target. Not watched.
  Tween& SetTarget(const void* target);
  // Identity, and the tween dies with the object.
  Tween& SetTarget(const Object& target);
  Tween& SetAutoKill(bool autoKill);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Tweens always run on real time; kept so call sites can say so.
  Tween& SetUpdate(bool /*independentUpdate*/) { return *this; }
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  void Restart();
  // Jump to `t` seconds after the delay.
  void Goto(float t, bool andPlay = false);

  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
  bool IsComplete() const { return core_ && core_->complete; }
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0; }
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
  bool valid() const { return static_cast<bool>(core_); }
  explicit operator bool() const { return IsActive(); }
  TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& shared() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

// A timeline of tweens and callbacks.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core);

  Sequence& Append(const Tween& t);
  // At the start time of the last appended, joined or inserted tween.
  Sequence& Join(const Tween& t);
  Sequence& Insert(float atTime, const Tween& t);
  Sequence& Prepend(const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);

  // Setters of Tween, returning the Sequence.
  Sequence& SetEase(Ease e, float o = kDefaultOvershoot) { Tween::SetEase(e, o); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int l, LoopType t = LoopType::Restart) { Tween::SetLoops(l, t); return *this; }
  Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
  Sequence& SetTarget(const void* t) { Tween::SetTarget(t); return *this; }
  Sequence& SetTarget(const Object& t) { Tween::SetTarget(t); return *this; }
  Sequence& SetAutoKill(bool a) { Tween::SetAutoKill(a); return *this; }
  Sequence& SetUpdate(bool u) { Tween::SetUpdate(u); return *this; }
  Sequence& OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return *this; }
  Sequence& OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return *this; }
  Sequence& OnStepComplete(std::function<void()> f) { Tween::OnStepComplete(std::move(f)); return *this; }
  Sequence& OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return *this; }
  Sequence& OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return *this; }

 private:
  SequenceCore* seq() const;
};

// ---------------------------------------------------------------- cores

// Interpolates a value of type T (float, Vec2, Vec3, Color) through a getter/setter.
template <class T>
class ValueTweenCore : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T start{};
  T end{};
  bool hasFrom = false;
  T from{};

 protected:
  void Startup() override {
    start = hasFrom ? from : getter();
    if (relative) end = start + end;
  }
  void ApplyAt(double localPos, int loopIndex) override {
    T change = end - start;
    T base = loopType == LoopType::Incremental ? start + change * static_cast<float>(loopIndex) : start;
    setter(base + change * Eased(localPos));
  }
};

class SequenceCore : public TweenCore {
 public:
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    double lastLocal = -1;
  };
  std::vector<Item> items;
  double lastInsertAt = 0;
  double lastPos = -1;
  int lastLoop = 0;

  void Add(double at, std::shared_ptr<TweenCore> t);
  void AddCallback(double at, std::function<void()> fn);
  void Shift(double by);

 protected:
  void ApplyAt(double localPos, int loopIndex) override;
  void OnRestart() override;
};

}  // namespace engine
