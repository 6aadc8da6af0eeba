/*
 * Plays one sparkle at a random spot and size, then hides its object. Awake records the resting
 * position and size, and DoAnim works from those, so repeated runs do not drift.
 */
#include "screens/LightEffectNoLoop.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void LightEffectNoLoop::Awake() {
  if (!_rect) _rect = gameObject().GetComponent<engine::RectTransform>();
  if (!_rect) return;
  originalPos = _rect->anchoredPosition();
  originalDeltaSize = _rect->sizeDelta();
}

void LightEffectNoLoop::DoAnim() {
  engine::RectTransform* rect = _rect.get();
  if (!rect) return;
  // Cosmetic randomness comes from the tweens' own generator, so a sparkle never shifts
  // the game's seeded sequence.
  engine::RandomGenerator& rng = engine::DOTween::Manager().random();
  gameObject().SetActive(true);
  // An earlier run is dropped first, or its end would hide the object in the middle of this one.
  engine::DOKill(*rect);
  rect->transform().SetLocalScale({1, 1, 1});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition(originalPos + rng.InsideUnitCircle() * randomRange);
  float v = rng.Value();
  float s = rng.Range(minSize, maxSize);
  // Growth takes v * duration and the shrink a full duration: v = 0.5 with a duration of 1 s lasts
  // 1.5 s.
  engine::DOSizeDelta(*rect, originalDeltaSize * s, v * duration);
  engine::Ref<engine::GameObject> go(&gameObject());
  engine::DOSizeDelta(*rect, {0, 0}, duration).SetDelay(v * duration).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}
