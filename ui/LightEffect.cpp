/*
 * Counts unscaled time and starts a grow-and-shrink pair of size tweens whenever the count passes
 * loopTime. Start records the home position and size that Pop works from, and Update waits until
 * that has succeeded.
 */
#include "ui/LightEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void LightEffect::Start() {
  if (!_rect) _rect = gameObject().GetComponent<engine::RectTransform>();
  if (!_canvas) _canvas = gameObject().GetComponentInParent<engine::Canvas>();
  engine::RectTransform* rect = _rect.get();
  if (!rect) return;
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  rect->transform().SetLocalScale({1, 1, 1});
  // A loopTime of 2 becomes a period between 2 and 3 seconds, and the counter starts somewhere
  // inside it.
  loopTime = rng.Range(loopTime, 1.5f * loopTime);
  timeCounter = rng.Range(0.0f, loopTime);
  originalPos = rect->anchoredPosition();
  originalDeltaSize = rect->sizeDelta();
  rect->SetSizeDelta({0, 0});
  started_ = true;
}

void LightEffect::Update() {
  if (!started_ || !_rect) return;
  engine::Canvas* canvas = _canvas.get();
  if (canvas && !canvas->enabled()) return;
  timeCounter += engine::Time::unscaledDeltaTime();
  if (timeCounter <= loopTime) return;
  timeCounter = 0;
  Pop();
}

void LightEffect::Pop() {
  engine::RectTransform* rect = _rect.get();
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  engine::DOKill(*rect);
  rect->SetAnchoredPosition(originalPos + rng.InsideUnitCircle() * randomRange);
  rect->SetSizeDelta({0, 0});
  float s = rng.Range(minSize, maxSize);
  engine::DOSizeDelta(*rect, originalDeltaSize * s, duration);
  // The delay equals the grow time: with 0.7 the sparkle grows until 0.7 s and is gone at 1.4 s.
  engine::DOSizeDelta(*rect, {0, 0}, duration).SetDelay(duration);
}
