#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;

// Runs the tweens of one scene, in creation order, once per frame on real time.
// Owned by the Scene.
class TweenManager {
 public:
  explicit TweenManager(Scene& scene) : scene_(scene), random_(0x7ee11) {}
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Registers a freshly built tween; it starts advancing next frame.
  void Add(const std::shared_ptr<TweenCore>& core);
  void Update(float unscaledDeltaTime);

  // By target identity or by id; only top-level tweens (not those inside a sequence).
  int Kill(const void* target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int Complete(const void* target);
  int CompleteById(std::string_view id);
  int Pause(const void* target);
  int PauseById(std::string_view id);
  int Play(const void* target);
  int PlayById(std::string_view id);
  int Restart(const void* target);
  int RestartById(std::string_view id);
  // An active tween exists for the target (paused ones count).
  bool IsTweening(const void* target) const;
  bool IsTweeningById(std::string_view id) const;
  void KillAll(bool complete = false);
  int ActiveCount() const;
  // Seconds until a playing tween next changes anything: 0 while one runs, the shortest
  // delay left when all of them still wait for theirs, infinity when none plays.
  double SecondsUntilActive() const;

  // Generator for cosmetic randomness (shakes), kept apart from the game's.
  RandomGenerator& random() { return random_; }
  int frame() const;

 private:
  template <class Pred, class Fn>
  int ForEach(Pred pred, Fn fn);

  Scene& scene_;
  RandomGenerator random_;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

// Static access to the current scene's tweens, for game code.
class DOTween {
 public:
  template <class T>
  static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                  float duration) {
    auto c = std::make_shared<ValueTweenCore<T>>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->end = end;
    c->duration = duration;
    Manager().Add(c);
    return Tween(c);
  }
  // A float from `from` to `to`, reported to `onUpdate` at every step.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
  static Sequence NewSequence();
  // Calls `fn` after `delay` seconds of real time; kill the handle to cancel.
  static Tween DelayedCall(float delay, std::function<void()> fn);

  static int Kill(const void* target, bool complete = false) { return Manager().Kill(target, complete); }
  static int KillById(std::string_view id, bool complete = false) { return Manager().KillById(id, complete); }
  static int Complete(const void* target) { return Manager().Complete(target); }
  static int CompleteById(std::string_view id) { return Manager().CompleteById(id); }
  static int Pause(const void* target) { return Manager().Pause(target); }
  static int PauseById(std::string_view id) { return Manager().PauseById(id); }
  static int Play(const void* target) { return Manager().Play(target); }
  static int PlayById(std::string_view id) { return Manager().PlayById(id); }
  static int Restart(const void* target) { return Manager().Restart(target); }
  static int RestartById(std::string_view id) { return Manager().RestartById(id); }
  static bool IsTweening(const void* target) { return Manager().IsTweening(target); }
  static bool IsTweeningById(std::string_view id) { return Manager().IsTweeningById(id); }
  static void KillAll(bool complete = false) { Manager().KillAll(complete); }

  static TweenManager& Manager();
};

}  // namespace engine
