/*
 * Builds tweens on UI elements, all through Make, from a getter, a setter, an end value and a
 * duration. The lambdas hold their element by plain reference, so the target given to each tween
 * is what ties it to a living object. The same address is the key for stopping it later: fades,
 * colour and fill are tagged with the component, rectangle tweens with the Transform, and the kill
 * and complete calls look them up by it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// T is spelled out at each call because it cannot be deduced from a lambda passed as a
// std::function.
template <class T>
Tween Make(const Object& target, std::function<T()> get, std::function<void(const T&)> set, T to,
           float d) {
  Tween t = DOTween::To<T>(std::move(get), std::move(set), to, d);
  t.SetTarget(target);
  return t;
}

const Object& RectTarget(RectTransform& r) { return static_cast<const Object&>(r.transform()); }

}  // namespace

Tween DOFade(CanvasGroup& g, float to, float d) {
  return Make<float>(
      g, [&g] { return g.alpha; }, [&g](const float& a) { g.alpha = a; }, to, d);
}

Tween DOFade(Graphic& g, float to, float d) {
  return Make<float>(
      g, [&g] { return g.color.a; }, [&g](const float& a) { g.color.a = a; }, to, d);
}

// The whole colour is written, alpha included, so this competes with a DOFade running on the same
// graphic.
Tween DOColor(Graphic& g, Color to, float d) {
  return Make<Color>(
      g, [&g] { return g.color; }, [&g](const Color& c) { g.color = c; }, to, d);
}

// The end value is clamped before the tween is made: 1.5 runs to 1.
Tween DOFillAmount(Image& img, float to, float d) {
  return Make<float>(
      img, [&img] { return img.fillAmount(); }, [&img](const float& f) { img.SetFillAmount(f); },
      Mathf::Clamp01(to), d);
}

Tween DOAnchorPos(RectTransform& r, Vec2 to, float d) {
  return Make<Vec2>(
      RectTarget(r), [&r] { return r.anchoredPosition(); },
      [&r](const Vec2& v) { r.SetAnchoredPosition(v); }, to, d);
}

Tween DOAnchorPosX(RectTransform& r, float to, float d) {
  return Make<float>(
      RectTarget(r), [&r] { return r.anchoredPosition().x; },
      [&r](const float& x) {
        // y is read afresh at each step, so an X and a Y tween can run together without undoing
        // each other.
        r.SetAnchoredPosition({x, r.anchoredPosition().y});
      },
      to, d);
}

Tween DOAnchorPosY(RectTransform& r, float to, float d) {
  return Make<float>(
      RectTarget(r), [&r] { return r.anchoredPosition().y; },
      [&r](const float& y) {
        r.SetAnchoredPosition({r.anchoredPosition().x, y});
      },
      to, d);
}

Tween DOAnchorMin(RectTransform& r, Vec2 to, float d) {
  return Make<Vec2>(
      RectTarget(r), [&r] { return r.anchorMin(); }, [&r](const Vec2& v) { r.SetAnchorMin(v); }, to,
      d);
}

Tween DOAnchorMax(RectTransform& r, Vec2 to, float d) {
  return Make<Vec2>(
      RectTarget(r), [&r] { return r.anchorMax(); }, [&r](const Vec2& v) { r.SetAnchorMax(v); }, to,
      d);
}

Tween DOSizeDelta(RectTransform& r, Vec2 to, float d) {
  return Make<Vec2>(
      RectTarget(r), [&r] { return r.sizeDelta(); }, [&r](const Vec2& v) { r.SetSizeDelta(v); }, to,
      d);
}

int DOKill(RectTransform& r, bool complete) {
  int n = DOTween::Kill(&r.transform(), complete);
  return n + DOTween::Kill(&r, complete);
}

int DOKill(Graphic& g, bool complete) { return DOTween::Kill(&g, complete); }
int DOKill(CanvasGroup& g, bool complete) { return DOTween::Kill(&g, complete); }

// C++ leaves the order of the two calls open, so nothing may rely on the Transform's tweens
// completing first.
int DOComplete(RectTransform& r) {
  return DOTween::Complete(&r.transform()) + DOTween::Complete(&r);
}

}  // namespace engine
