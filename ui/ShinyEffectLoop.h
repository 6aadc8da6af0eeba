#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class ShinyEffect;
}

// Sweeps a shine across its graphic again and again: a 1.5 s sweep at once, then one
// every 3.5 s (of real time) until stopped. Playing it again restarts the cycle, so
// there is never more than one repeating sweep.
class ShinyEffectLoop : public engine::Component {
 public:
  static constexpr float SWEEP_DURATION = 1.5f;
  static constexpr float PERIOD = 3.5f;

  engine::Ref<engine::ShinyEffect> shinyEffect;  // on its own object when unset
  // Starts the loop whenever the object becomes active, and stops it when it goes.
  bool playOnEnable = false;

  void PlayAnimation();
  void StopAnimation();
  bool isLooping() const { return currentTween.IsActive(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ArmNext();
  engine::ShinyEffect* Shine();

  engine::Tween currentTween;
};
