/*
 * Show and Hide follow one path: Interrupt stops the panel's tweens and runs their waiting
 * callbacks, the anchors jump to the starting place, AnchorTween moves each anchor, and
 * KeepCallback ties the caller's callback to the second tween. The static interrupted_ links a
 * killed tween to the Interrupt call that killed it, and is set only while that kill runs. Public
 * methods that take a rectangle or element pointer do nothing on null. The remaining helpers set
 * single properties, measure the camera or work on 0/1 masks.
 */
#include "ui/ExtensionMethods.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

#include <memory>

using engine::Ease;
using engine::RectTransform;
using engine::Tween;
using engine::Vec2;

namespace {

// A tween of one anchor, on the rectangle's Transform like every tween of the panel, so
// that stopping the panel's tweens stops it.
Tween AnchorTween(RectTransform* rect, bool min, Vec2 to, float duration, Ease ease,
                  const ExtensionMethods::Curve& curve) {
  if (!curve) {
    Tween t =
        min ? engine::DOAnchorMin(*rect, to, duration) : engine::DOAnchorMax(*rect, to, duration);
    t.SetEase(ease);
    return t;
  }
  // The starting anchor is read when the tween starts, not here, because the panel may still move
  // during a delay. Both lambdas need the value, hence the shared pointer.
  auto from = std::make_shared<Vec2>();
  Tween t = engine::DOTween::Float(0, 1, duration, [rect, min, to, from, curve](float p) {
    Vec2 v = Vec2::Lerp(*from, to, curve(p));
    if (min)
      rect->SetAnchorMin(v);
    else
      rect->SetAnchorMax(v);
  });
  // Linear keeps p as plain progress, so that only the caller's curve shapes the motion.
  t.SetEase(Ease::Linear)
      .SetTarget(static_cast<const engine::Object&>(rect->transform()))
      .OnStart([rect, min, from] { *from = min ? rect->anchorMin() : rect->anchorMax(); });
  return t;
}

}  // namespace

engine::RandomGenerator& ExtensionMethods::Rng() { return engine::Random::Generator(); }

Vec2 ExtensionMethods::Displacement(eDirection direction, float s) {
  switch (direction) {
    case eDirection::Left:
      return {-s, 0};
    case eDirection::Right:
      return {s, 0};
    case eDirection::Top:
      return {0, s};
    case eDirection::Bottom:
      return {0, -s};
  }
  return {0, 0};
}

void ExtensionMethods::Interrupt(RectTransform* rect) {
  // The callbacks of the transitions stopped here are collected while they are killed and
  // run once the kill is over, before the new transition touches the panel.
  std::vector<std::function<void()>> stopped;
  std::vector<std::function<void()>>* outer = interrupted_;
  interrupted_ = &stopped;
  engine::DOKill(*rect);
  // Restored before the callbacks run: a callback may start a transition of its own, whose
  // Interrupt then collects into its own list and not into the one being walked here.
  interrupted_ = outer;
  for (auto& callback : stopped) callback();
}

void ExtensionMethods::KeepCallback(Tween& last, std::function<void()> callback) {
  if (!callback) return;
  // Runs once: when the transition completes, or when a later Show, Hide or HideNoAnim
  // of the same panel stops it (a caller waiting for the panel then still hears of it).
  auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  last.OnComplete([pending] {
    // A moved-from std::function has an unspecified state, so it is emptied by hand. This happens
    // before the call, so a callback that restarts the same panel cannot be run a second time
    // through OnKill.
    auto fn = std::move(*pending);
    *pending = nullptr;
    if (fn) fn();
  });
  last.OnKill([pending] {
    // A kill from anywhere but Interrupt finds no list, and the callback is then dropped without
    // running.
    if (!*pending || !interrupted_) return;
    interrupted_->push_back(std::move(*pending));
    *pending = nullptr;
  });
}

void ExtensionMethods::Show(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax,
                            std::function<void()> callback, const Curve& curve, Ease ease,
                            float duration, float delay) {
  if (!rect) return;
  // A stopped callback may itself move or deactivate the panel, so this comes before the
  // activation, scale and anchors set below, which then win.
  Interrupt(rect);
  rect->gameObject().SetActive(true);
  rect->transform().SetLocalScale({1, 1, 1});
  // With offset 1 and Left, resting anchors (0, 0) to (1, 1) start at (-1, 0) to (0, 1), right
  // beside the parent's left edge.
  Vec2 d = Displacement(direction, offset);
  rect->SetAnchors(posMin + d, posMax + d);
  AnchorTween(rect, true, posMin, duration, ease, curve).SetDelay(delay);
  Tween last = AnchorTween(rect, false, posMax, duration, ease, curve);
  // Both tweens have the same delay and duration, so one callback on the second serves for the
  // whole slide.
  last.SetDelay(delay);
  KeepCallback(last, std::move(callback));
}

void ExtensionMethods::Hide(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax,
                            std::function<void()> callback, Ease ease, const Curve& curve,
                            float delay, float duration) {
  if (!rect) return;
  Interrupt(rect);
  // The panel snaps to its resting place first, so hiding it halfway through a Show slides from
  // the resting anchors and not from where it was stopped.
  rect->SetAnchors(posMin, posMax);
  Vec2 d = Displacement(direction, offset);
  AnchorTween(rect, false, posMax + d, duration, ease, curve).SetDelay(delay);
  Tween last = AnchorTween(rect, true, posMin + d, duration, ease, curve);
  last.SetDelay(delay);
  KeepCallback(last, std::move(callback));
}

void ExtensionMethods::HideNoAnim(RectTransform* rect, eDirection direction, Vec2 posMin,
                                  Vec2 posMax) {
  if (!rect) return;
  Interrupt(rect);
  Vec2 d = Displacement(direction, offset);
  // Only the anchors change: an inactive panel stays inactive, and the scale is left alone.
  rect->SetAnchors(posMin + d, posMax + d);
}

void ExtensionMethods::GoBack(RectTransform* rect, Vec2 posMin, Vec2 posMax, float duration,
                              Ease ease) {
  if (!rect) return;
  engine::DOAnchorMin(*rect, posMin, duration).SetEase(ease);
  engine::DOAnchorMax(*rect, posMax, duration).SetEase(ease);
}

void ExtensionMethods::MoveAlitte(RectTransform* rect, eDirection direction, Vec2 posMin,
                                  Vec2 posMax, float duration, Ease ease, float off,
                                  const Curve& curve) {
  if (!rect) return;
  // Uses the caller's distance instead of `offset`: 0.05 toward Top turns (0, 0) to (1, 1) into
  // (0, 0.05) to (1, 1.05).
  Vec2 d = Displacement(direction, off);
  AnchorTween(rect, true, posMin + d, duration, ease, curve);
  AnchorTween(rect, false, posMax + d, duration, ease, curve);
}

void ExtensionMethods::SetAlpha(engine::Graphic* element, float alpha) {
  if (element) element->color.a = alpha;
}

void ExtensionMethods::SetColorWithOutAlpha(engine::Graphic* element, engine::Color color) {
  if (!element) return;
  element->color = {color.r, color.g, color.b, element->color.a};
}

void ExtensionMethods::UpdateAnchorPosY(RectTransform* rect, float y) {
  if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void ExtensionMethods::SetRectTransformLocalPositionX(RectTransform* rt, float x) {
  if (!rt) return;
  engine::Vec3 p = rt->transform().localPosition();
  rt->transform().SetLocalPosition({x, p.y, p.z});
}

void ExtensionMethods::SetRectTransformLocalPositionY(RectTransform* rt, float y) {
  if (!rt) return;
  engine::Vec3 p = rt->transform().localPosition();
  rt->transform().SetLocalPosition({p.x, y, p.z});
}

void ExtensionMethods::ShowByScale(RectTransform* rect, float delay) {
  if (!rect) return;
  rect->gameObject().SetActive(true);
  // Grows from whatever scale the panel has now; unlike ShowByFade, nothing resets the starting
  // value.
  engine::DOScale(rect->transform(), 1.0f, SCALE_DURATION).SetDelay(delay);
}

void ExtensionMethods::HideByScale(RectTransform* rect, float delay) {
  if (!rect) return;
  // The object may be destroyed before the tween completes, so the callback holds a reference it
  // can test instead of a raw pointer.
  engine::Ref<engine::GameObject> go(&rect->gameObject());
  engine::DOScale(rect->transform(), 0.0f, SCALE_DURATION).SetDelay(delay).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

void ExtensionMethods::ShowByFade(engine::Graphic* element, float delay) {
  if (!element) return;
  element->gameObject().SetActive(true);
  // Cleared at once, so that the element does not appear at its old alpha during the delay.
  element->color.a = 0;
  engine::DOFade(*element, 1, FADE_DURATION).SetDelay(delay);
}

void ExtensionMethods::HideByFade(engine::Graphic* element, float delay) {
  if (!element) return;
  // The fade starts from full opacity even if the element was partly transparent.
  element->color.a = 1;
  engine::Ref<engine::GameObject> go(&element->gameObject());
  engine::DOFade(*element, 0, FADE_DURATION).SetDelay(delay).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

// Measures the world distance between two screen points one step apart in x, at depth 0. If an
// orthographic view shows 10 units across 1000 pixels, this gives 0.01 and PixelsPerUnit gives
// 100.
float ExtensionMethods::UnitsPerPixel(const engine::Camera& cam) {
  engine::Vec3 a = cam.ScreenToWorldPoint({0, 0, 0}), b = cam.ScreenToWorldPoint({1, 0, 0});
  return engine::Vec3::Distance(a, b);
}

float ExtensionMethods::PixelsPerUnit(const engine::Camera& cam) { return 1 / UnitsPerPixel(cam); }

void ExtensionMethods::CopyToClipboard(const std::string& s) { clipboard_ = s; }

std::string ExtensionMethods::GetNameOfLevel(const std::string& s) {
  // substr throws when the start lies past the end, hence the length test. Exactly 7 characters
  // also give an empty string.
  return s.size() > 7 ? s.substr(7) : "";
}

// Any non-zero value counts as filled, and an empty mask counts as complete.
bool ExtensionMethods::CheckComplete(const std::vector<int>& data) {
  for (int v : data)
    if (v == 0) return false;
  return true;
}

// Two masks fit when no index holds 1 in both; entries beyond the shorter one are not compared.
bool ExtensionMethods::CanAdd(const std::vector<int>& data, const std::vector<int>& data01) {
  for (size_t i = 0; i < data01.size() && i < data.size(); ++i)
    if (data[i] == 1 && data01[i] == 1) return false;
  return true;
}

std::vector<int> ExtensionMethods::Add(const std::vector<int>& data,
                                       const std::vector<int>& data01) {
  if (data.size() != data01.size()) engine::Log::Warning("2 arrays must have same lenght");
  std::vector<int> out = data;
  // On overlap the result is an unchanged copy of `data`, so a caller that must tell the cases
  // apart calls CanAdd itself. Otherwise {1, 0, 0} and {0, 1, 0} give {1, 1, 0}. The result keeps
  // the length of `data`.
  if (!CanAdd(data, data01)) return out;
  for (size_t i = 0; i < data01.size() && i < out.size(); ++i)
    if (data01[i] == 1) out[i] = 1;
  return out;
}

std::vector<int> ExtensionMethods::V2ToPieceData(int x, int y) {
  std::vector<int> out(6, 0);
  int count = x > 1 ? x : 1;
  // Marks a run of x cells, at least one, from y around a ring of six: x = 2, y = 5 sets cells 5
  // and 0. Adding 6 before the second % brings a negative y into range, so -1 becomes 5.
  for (int k = 0; k < count; ++k) out[static_cast<size_t>((((y + k) % 6) + 6) % 6)] = 1;
  return out;
}
