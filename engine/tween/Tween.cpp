/*
 * Moves tweens and timelines through time and turns a moment into an applied value. For a
 * top-level tween, Advance uses up the delay, starts it once, adds the step to elapsed and passes
 * the total to GotoElapsed, which picks the loop and calls the virtual ApplyAt. A sequence's
 * ApplyAt places its children with GotoElapsed directly, so they never go through Advance.
 * Callbacks may kill the tween, so Advance reads killed again after them. The handles forward to a
 * shared core and do nothing without one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Frame times are sums of floats; a margin keeps "0.2 s = 12 frames" exact.
constexpr double kEps = 1e-5;
}  // namespace

// ---------------------------------------------------------------- TweenCore

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

float TweenCore::Progress(double localPos) const {
  // A zero-length tween is at its end at once, which also avoids dividing by zero.
  if (duration <= 0) return 1.0f;
  return static_cast<float>(std::clamp(localPos / duration, 0.0, 1.0));
}

// The flag is set before Startup and onStart run, so a callback that comes back here returns
// early. Restart leaves it set, so start values are captured only once.
void TweenCore::EnsureStarted() {
  if (started) return;
  started = true;
  Startup();
  if (onStart) onStart();
}

// The position is worked out from t alone. With duration 0.5 and 3 yoyo loops, t = 0.7 gives loop
// 1 and pos 0.2; loop 1 runs backwards, so the value is applied at 0.3.
bool TweenCore::GotoElapsed(double t) {
  double d = duration;
  int loopIndex = 0;
  double pos = 0;
  bool finished = false;
  int count = std::max(loops, 1);
  // Without a length there is nothing to divide: a finite tween finishes on its last loop, an
  // infinite one stays in loop 0 and never finishes.
  if (d <= 0) {
    finished = loops >= 0;
    loopIndex = loops >= 0 ? count - 1 : 0;
    pos = 0;
  } else {
    auto done = static_cast<long>(std::floor((t + kEps) / d));
    if (loops >= 0 && done >= count) {
      // The last loop is held at its end instead of wrapping to the start of another.
      finished = true;
      loopIndex = count - 1;
      pos = d;
    } else {
      loopIndex = static_cast<int>(done);
      // The margin can round done up, as for t = 0.499999 with d = 0.5, and the remainder would
      // then be slightly negative.
      pos = std::max(0.0, t - static_cast<double>(done) * d);
    }
  }
  completedLoops = finished ? count : loopIndex;
  bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
  ApplyAt(backwards ? d - pos : pos, loopIndex);
  return finished;
}

void TweenCore::Advance(float dt) {
  if (killed || complete || !playing) return;
  // Checked before anything reaches the target. Setting the flag directly, not through Kill, is
  // what keeps onKill from running.
  if (!TargetAlive()) {
    killed = true;  // the target is gone: no callbacks
    return;
  }
  double step = dt;
  if (delayElapsed < delay) {
    delayElapsed += step;
    if (delayElapsed + kEps < delay) return;
    // Time beyond the delay is passed on: delay 0.1 with 0.09 already waited and a 0.03 step
    // leaves 0.02 for the tween itself.
    step = std::max(0.0, delayElapsed - delay);
    delayElapsed = delay;
  }
  EnsureStarted();
  if (killed) return;
  int before = completedLoops;
  elapsed += step;
  bool finished = GotoElapsed(elapsed);
  if (killed) return;
  if (onUpdate) {
    onUpdate();
    if (killed) return;
  }
  // One long frame can cross several loops, and each gets its own call: going from 0 to 3
  // completed loops calls back three times.
  for (int i = before; i < completedLoops; ++i) {
    if (onStepComplete) onStepComplete();
    if (killed) return;
  }
  if (finished) FinishTopLevel();
}

void TweenCore::FinishTopLevel() {
  // Set before the callback, so Complete or Kill(true) called from inside it cannot complete the
  // tween a second time.
  complete = true;
  if (onComplete) {
    auto fn = onComplete;  // the callback may replace itself
    fn();
  }
  if (autoKill && !killed) Kill(false);
}

void TweenCore::Complete() {
  // An endless tween has no end to jump to, so the request is ignored.
  if (killed || complete || loops < 0) return;
  EnsureStarted();
  if (killed) return;
  delayElapsed = delay;
  elapsed = FullDuration();
  GotoElapsed(elapsed);
  if (onUpdate) onUpdate();
  if (killed) return;
  FinishTopLevel();
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    Complete();
    // With autoKill on, Complete has already killed the tween and run onKill.
    if (killed) return;
  }
  killed = true;
  if (onKill) {
    // Moved to a local so the function stays alive even if it assigns a new onKill while running.
    auto fn = std::move(onKill);
    fn();
  }
}

void TweenCore::Restart() {
  if (killed) return;
  elapsed = 0;
  delayElapsed = 0;
  complete = false;
  completedLoops = 0;
  playing = true;
  OnRestart();
  // Comes after OnRestart, since a sequence must forget its marks before it is applied again. A
  // tween not yet started has no start value to show.
  if (started) GotoElapsed(0);
}

// ---------------------------------------------------------------- SequenceCore

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> t) {
  // A tween belongs to one sequence at most. Setting parent also makes the manager stop advancing
  // it and drop it from its list.
  if (!t || t->parent || t->killed) return;
  t->parent = this;
  if (t->loops < 0) t->loops = 1;  // infinite loops cannot be nested
  // GotoElapsed knows no delay, so it is folded into the start: at 1 with delay 0.5 becomes 1.5.
  // lastInsertAt keeps the 1, so a later Join starts from there.
  double start = at + t->delay;
  t->delay = 0;
  t->delayElapsed = 0;
  double end = start + t->FullDuration();
  lastInsertAt = at;
  duration = static_cast<float>(std::max<double>(duration, end));
  items.push_back({start, std::move(t), nullptr, -1});
  // Stable, so items with the same start time keep the order they were added in.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  duration = static_cast<float>(std::max<double>(duration, at));
  items.push_back({at, nullptr, std::move(fn), -1});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::OnRestart() {
  lastPos = -1;
  lastLoop = 0;
  for (auto& it : items) it.lastLocal = -1;
}

void SequenceCore::Shift(double by) {
  for (auto& it : items) it.at += by;
  duration = static_cast<float>(duration + by);
  lastInsertAt += by;
}

void SequenceCore::ApplyAt(double localPos, int loopIndex) {
  // A new loop clears the marks, so callbacks and child completions can fire again; -1 means not
  // reached in this pass.
  if (loopIndex != lastLoop) {
    lastLoop = loopIndex;
    lastPos = -1;
    for (auto& it : items) it.lastLocal = -1;
  }
  // Callbacks and child completions fire once per forward pass (not on the way back of a yoyo).
  bool forward = !(loopType == LoopType::Yoyo && loopIndex % 2 == 1);
  for (size_t i = 0; i < items.size() && !killed; ++i) {
    Item& it = items[i];
    if (!it.tween) {
      if (forward && it.lastLocal < 0 && it.at <= localPos + kEps) {
        it.lastLocal = 1;
        if (it.callback) it.callback();
      }
      continue;
    }
    TweenCore& c = *it.tween;
    double local = localPos - it.at;
    // A child whose turn has not come stays unstarted, so its start value is read only when the
    // timeline gets there. Once started, it is clamped to 0 instead, which restores its start
    // value on the way back.
    if (local < -kEps && !c.started) continue;
    if (!c.TargetAlive()) continue;
    double full = c.FullDuration();
    double clamped = std::clamp(local, 0.0, full);
    c.EnsureStarted();
    // Read before lastLocal is overwritten, so completion fires only on arrival. The initial -1
    // lets even a zero-length child fire once.
    bool wasAtEnd = it.lastLocal >= full - kEps;
    c.GotoElapsed(clamped);
    if (c.onUpdate) c.onUpdate();
    if (forward && !wasAtEnd && clamped >= full - kEps) {
      c.complete = true;
      if (c.onComplete) c.onComplete();
    }
    it.lastLocal = clamped;
  }
  lastPos = localPos;
}

// ---------------------------------------------------------------- handles

Tween& Tween::SetEase(Ease e, float o) {
  if (core_) {
    core_->ease = e;
    core_->overshoot = o;
  }
  return *this;
}
Tween& Tween::SetDelay(float s) {
  // Ignored inside a sequence, where the start time already contains the delay.
  if (core_ && !core_->parent) core_->delay = std::max(0.0f, s);
  return *this;
}
Tween& Tween::SetLoops(int l, LoopType t) {
  if (core_) {
    core_->loops = l < 0 ? -1 : std::max(l, 1);
    core_->loopType = t;
  }
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(const void* t) {
  if (core_) {
    core_->target = t;
    core_->watchesTarget = false;
    core_->targetLife.reset();
  }
  return *this;
}
Tween& Tween::SetTarget(const Object& t) {
  if (core_) {
    core_->target = &t;
    core_->watchesTarget = true;
    core_->targetLife = t.LifeToken();
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool a) {
  if (core_) core_->autoKill = a;
  return *this;
}
Tween& Tween::SetRelative(bool r) {
  if (core_) core_->relative = r;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
  if (core_) core_->onStart = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
  if (core_) core_->onUpdate = std::move(f);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
  if (core_) core_->onStepComplete = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
  if (core_) core_->onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
  if (core_) core_->onKill = std::move(f);
  return *this;
}

void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}
void Tween::Complete() {
  if (core_) core_->Complete();
}
void Tween::Pause() {
  if (core_) core_->playing = false;
}
void Tween::Play() {
  if (core_) core_->playing = true;
}
void Tween::TogglePause() {
  if (core_) core_->playing = !core_->playing;
}
void Tween::Restart() {
  if (core_) core_->Restart();
}
// Skips any remaining delay and ignores GotoElapsed's result, so reaching the end this way does
// not run onComplete.
void Tween::Goto(float t, bool andPlay) {
  if (!core_ || core_->killed) return;
  core_->EnsureStarted();
  core_->delayElapsed = core_->delay;
  core_->elapsed = std::clamp<double>(t, 0.0, core_->FullDuration());
  core_->GotoElapsed(core_->elapsed);
  core_->playing = andPlay;
}

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
}

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

// The constructor accepts only a SequenceCore, which makes the downcast valid; an empty handle
// yields null, which each caller tests.
SequenceCore* Sequence::seq() const { return static_cast<SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(const Tween& t) {
  if (auto* s = seq()) s->Add(s->duration, t.shared());
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (auto* s = seq()) s->Add(s->lastInsertAt, t.shared());
  return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
  if (auto* s = seq()) s->Add(at, t.shared());
  return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
  if (auto* s = seq()) {
    // Tested before Shift, because Add would refuse a tween that has a parent and leave an empty
    // gap at the front.
    if (!t.shared() || t.shared()->parent) return *this;
    // Room is made for the delay and all loops: delay 0.5 and two loops of 1 s move everything by
    // 2.5 s.
    s->Shift(t.shared()->delay + t.shared()->FullDuration());
    s->Add(0, t.shared());
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = seq()) s->duration += std::max(0.0f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = seq()) s->Shift(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = seq()) s->AddCallback(s->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* s = seq()) s->AddCallback(at, std::move(fn));
  return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  // Nothing is shifted; the stable sort puts it behind items already at time 0.
  if (auto* s = seq()) s->AddCallback(0, std::move(fn));
  return *this;
}

}  // namespace engine
