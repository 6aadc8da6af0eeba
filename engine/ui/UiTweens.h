#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tween shortcuts on UI elements, on real time like every tween. The tweens of a
// rectangle have its object's Transform as their target, exactly as the Transform
// tweens (DOScale, DOLocalMove) do, so one DOKill stops all the motion of an element;
// colour, alpha and fill tweens target the graphic or group. Each tween dies with
// its target.
Tween DOFade(CanvasGroup& group, float to, float duration);
Tween DOFade(Graphic& graphic, float to, float duration);
Tween DOColor(Graphic& graphic, Color to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);
Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration);
Tween DOAnchorMin(RectTransform& rect, Vec2 to, float duration);
Tween DOAnchorMax(RectTransform& rect, Vec2 to, float duration);
Tween DOSizeDelta(RectTransform& rect, Vec2 to, float duration);

// Stops (or completes) every tween of the element: its rectangle and Transform.
int DOKill(RectTransform& rect, bool complete = false);
int DOKill(Graphic& graphic, bool complete = false);
int DOKill(CanvasGroup& group, bool complete = false);
int DOComplete(RectTransform& rect);

}  // namespace engine
