/*
 * Plays a sweep, then keeps one delayed call pending that plays the next sweep and arms its
 * successor. The whole cycle therefore hangs on `currentTween`: killing it breaks the chain, and
 * PlayAnimation does so before starting a new one.
 */
#include "ui/ShinyEffectLoop.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ShinyEffect.h"

engine::ShinyEffect* ShinyEffectLoop::Shine() {
  if (!shinyEffect) shinyEffect = gameObject().GetComponent<engine::ShinyEffect>();
  return shinyEffect.get();
}

void ShinyEffectLoop::PlayAnimation() {
  StopAnimation();
  engine::ShinyEffect* shine = Shine();
  if (!shine) return;
  shine->location = 0;
  shine->Play(SWEEP_DURATION);
  ArmNext();
}

void ShinyEffectLoop::ArmNext() {
  // One delayed call at a time, each arming the next: the handle is always the live one.
  currentTween = engine::DOTween::DelayedCall(PERIOD, [this] {
                   if (engine::ShinyEffect* shine = Shine()) shine->Play(SWEEP_DURATION);
                   // Arms again even if no effect was found this time, so the cycle goes on.
                   ArmNext();
                 }).SetTarget(static_cast<const engine::Object&>(*this));
}

void ShinyEffectLoop::StopAnimation() {
  // Cancels only the pending call; a sweep under way is untouched, which is why OnDisable also
  // stops the effect.
  currentTween.Kill();
  currentTween = {};
}

void ShinyEffectLoop::OnEnable() {
  if (playOnEnable) PlayAnimation();
}

void ShinyEffectLoop::OnDisable() {
  if (playOnEnable) {
    StopAnimation();
    if (engine::ShinyEffect* shine = Shine()) shine->Stop();
  }
}
