/*
 * Counts unscaled time up to a period of its own, then moves the rectangle near its home position
 * and scales it up and back. Start must have found a rectangle and recorded that home position;
 * until then Update does nothing.
 */
#include "ui/zembra/LightEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace ZembraLibs {

void LightEffect::Start() {
  if (!_rect) _rect = gameObject().GetComponent<engine::RectTransform>();
  engine::RectTransform* rect = _rect.get();
  if (!rect) return;
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  rect->transform().SetLocalScale(vector3Zero);
  // A random period and starting phase keep several sparkles out of step: a `loopTime` of 2
  // becomes 2 to 3 s.
  loopTime = rng.Range(loopTime, 1.5f * loopTime);
  timeCounter = rng.Range(0.0f, loopTime);
  originalPos = rect->anchoredPosition();
  started_ = true;
}

void LightEffect::Update() {
  if (!started_ || !_rect) return;
  timeCounter += engine::Time::unscaledDeltaTime();
  if (timeCounter <= loopTime) return;
  timeCounter = 0;
  Pop();
}

void LightEffect::Pop() {
  engine::RectTransform* rect = _rect.get();
  engine::Transform& t = rect->transform();
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  // Tweens left from the previous pop would keep writing the scale, so they end before it is
  // reset.
  engine::DOKill(t);
  engine::DOKill(*rect);
  t.SetLocalScale(vector3Zero);
  temp = {rng.Value(), rng.Value()};
  // Offsets start from the home position, not the current one, so pops do not drift away.
  rect->SetAnchoredPosition(originalPos + temp * randomRange);
  float s = rng.Range(minSize, maxSize);
  // Two yoyo loops grow it and shrink it back to zero, 1.4 s in all at the default duration.
  engine::DOScale(t, s, duration).SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace ZembraLibs
