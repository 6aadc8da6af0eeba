/*
 * Keeps the list of a scene's tweens, advances the top-level ones each frame and applies bulk
 * operations by target or id. Add stamps a tween with the current frame, Update skips it during
 * that frame and later removes those that were killed or taken into a sequence. The bulk
 * operations share ForEach, which differs only in the test and the action it is given. The DOTween
 * functions build a core, register it with the current scene's manager and return a handle that
 * shares ownership.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Has no value to apply; its whole effect comes from the delay and onComplete.
class CallbackCore final : public TweenCore {
 protected:
  void ApplyAt(double, int) override {}
};

}  // namespace

int TweenManager::frame() const { return scene_.time().frameCount; }

void TweenManager::Add(const std::shared_ptr<TweenCore>& core) {
  core->manager = this;
  core->createdFrame = frame();
  tweens_.push_back(core);
}

void TweenManager::Update(float dt) {
  int now = frame();
  // The count is fixed up front, so tweens added by callbacks are not visited in this pass. The
  // second bound covers a callback that shrinks the list, as KillAll does.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    std::shared_ptr<TweenCore> t = tweens_[i];  // keeps it alive through its callbacks
    if (t->parent || t->createdFrame == now) continue;
    t->Advance(dt);
  }
  // Removal waits until the loop is over, so indices stay valid while callbacks run. A tween
  // inside a sequence lives on through the sequence's own item.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->parent; });
}

template <class Pred, class Fn>
int TweenManager::ForEach(Pred pred, Fn fn) {
  // Snapshot: callbacks may create or kill tweens.
  std::vector<std::shared_ptr<TweenCore>> hit;
  for (auto& t : tweens_)
    if (!t->killed && !t->parent && pred(*t)) hit.push_back(t);
  for (auto& t : hit) fn(*t);
  // Counts the matches, including those on which the action had no effect, such as completing an
  // endless tween.
  return static_cast<int>(hit.size());
}

int TweenManager::Kill(const void* target, bool complete) {
  return ForEach([&](TweenCore& t) { return t.target == target; },
                 [&](TweenCore& t) { t.Kill(complete); });
}
int TweenManager::KillById(std::string_view id, bool complete) {
  return ForEach([&](TweenCore& t) { return t.id == id; }, [&](TweenCore& t) { t.Kill(complete); });
}
int TweenManager::Complete(const void* target) {
  return ForEach([&](TweenCore& t) { return t.target == target; }, [](TweenCore& t) { t.Complete(); });
}
int TweenManager::CompleteById(std::string_view id) {
  return ForEach([&](TweenCore& t) { return t.id == id; }, [](TweenCore& t) { t.Complete(); });
}
int TweenManager::Pause(const void* target) {
  return ForEach([&](TweenCore& t) { return t.target == target; }, [](TweenCore& t) { t.playing = false; });
}
int TweenManager::PauseById(std::string_view id) {
  return ForEach([&](TweenCore& t) { return t.id == id; }, [](TweenCore& t) { t.playing = false; });
}
int TweenManager::Play(const void* target) {
  return ForEach([&](TweenCore& t) { return t.target == target; }, [](TweenCore& t) { t.playing = true; });
}
int TweenManager::PlayById(std::string_view id) {
  return ForEach([&](TweenCore& t) { return t.id == id; }, [](TweenCore& t) { t.playing = true; });
}
int TweenManager::Restart(const void* target) {
  return ForEach([&](TweenCore& t) { return t.target == target; }, [](TweenCore& t) { t.Restart(); });
}
int TweenManager::RestartById(std::string_view id) {
  return ForEach([&](TweenCore& t) { return t.id == id; }, [](TweenCore& t) { t.Restart(); });
}

bool TweenManager::IsTweening(const void* target) const {
  // Finished tweens with autoKill off remain listed but do not count. TargetAlive is asked too,
  // because a tween whose object is destroyed stays listed until its next Advance notices.
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) {
    return !t->killed && !t->parent && !t->complete && t->target == target && t->TargetAlive();
  });
}

bool TweenManager::IsTweeningById(std::string_view id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) {
    return !t->killed && !t->parent && !t->complete && t->id == id;
  });
}

void TweenManager::KillAll(bool complete) {
  ForEach([](TweenCore&) { return true; }, [&](TweenCore& t) { t.Kill(complete); });
  tweens_.clear();
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](auto& t) { return !t->killed && !t->parent; }));
}

double TweenManager::SecondsUntilActive() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (auto& t : tweens_) {
    if (t->killed || t->parent || !t->playing || t->complete) continue;
    // A tween made this frame first advances next frame.
    double left = t->createdFrame >= frame() ? 0 : t->delay - t->delayElapsed;
    // One running tween settles the answer. Otherwise the smallest wait wins: delays of 2 and 0.5
    // with 0.1 already waited on both give 0.4.
    if (left <= 0) return 0;
    soonest = std::min(soonest, left);
  }
  return soonest;
}

// ---------------------------------------------------------------- DOTween

TweenManager& DOTween::Manager() { return Scene::Current()->tweens(); }

Tween DOTween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto c = std::make_shared<ValueTweenCore<float>>();
  // Makes Startup take from as the start value instead of asking the getter.
  c->hasFrom = true;
  c->from = from;
  c->end = to;
  c->duration = duration;
  auto value = std::make_shared<float>(from);
  c->getter = [value] { return *value; };
  // The callback travels inside the setter, which leaves the handle's own OnUpdate free for the
  // caller.
  c->setter = [value, fn = std::move(onUpdate)](const float& v) {
    *value = v;
    if (fn) fn(v);
  };
  Manager().Add(c);
  return Tween(c);
}

Sequence DOTween::NewSequence() {
  auto c = std::make_shared<SequenceCore>();
  Manager().Add(c);
  return Sequence(c);
}

// With zero duration, the first Advance past the delay finishes the tween and runs fn through
// onComplete; autoKill then retires it. Even a delay of 0 waits for a later frame.
Tween DOTween::DelayedCall(float delay, std::function<void()> fn) {
  auto c = std::make_shared<CallbackCore>();
  c->delay = std::max(0.0f, delay);
  c->duration = 0;
  c->onComplete = std::move(fn);
  Manager().Add(c);
  return Tween(c);
}

}  // namespace engine
