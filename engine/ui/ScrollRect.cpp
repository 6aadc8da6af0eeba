/*
 * Moves the content by changing its anchored position, from finger drags or from a normalised
 * position. Both routes measure content and view in the view's own space through Bounds, then pass
 * a shift in that space to MoveContent. Drags are followed by Clamp, which pulls the content back
 * within its limits.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

#include <algorithm>

namespace engine {

RectTransform* ScrollRect::View() const {
  if (viewport) return viewport.get();
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& cb, Rect& vb) const {
  RectTransform* view = View();
  if (!content || !view) return false;
  vb = view->rect();
  Vec3 corners[4];
  content->GetWorldCorners(corners);
  Affine2D toView = Affine2D::FromMat4(view->transform().localToWorldMatrix()).Inverse();
  // Two opposite corners are enough for the bounds; min and abs put them in order if an axis is
  // flipped.
  Vec2 a = toView.Apply({corners[0].x, corners[0].y}),
       b = toView.Apply({corners[2].x, corners[2].y});
  cb = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  return true;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect cb, vb;
  // This also keeps the division below from having a zero divisor.
  if (!Bounds(cb, vb) || cb.width <= vb.width) return 0;
  // Content 500 wide in a 200-wide view, with its left edge 60 beyond the view's, gives 60 / 300 =
  // 0.2.
  return (vb.x - cb.x) / (cb.width - vb.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect cb, vb;
  if (!Bounds(cb, vb) || cb.height <= vb.height) return 0;
  return (vb.y - cb.y) / (cb.height - vb.height);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  float want = vb.x - Mathf::Clamp01(value) * std::max(0.0f, cb.width - vb.width);
  MoveContent({want - cb.x, 0});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  // For content 500 high in a view of 200, a value of 1 puts its bottom 300 below the view's, so
  // the tops meet.
  float want = vb.y - Mathf::Clamp01(value) * std::max(0.0f, cb.height - vb.height);
  MoveContent({0, want - cb.y});
}

void ScrollRect::MoveContent(Vec2 deltaInView) {
  RectTransform* view = View();
  if (!content || !view) return;
  // The delta in the content's parent space.
  Affine2D viewToWorld = Affine2D::FromMat4(view->transform().localToWorldMatrix());
  Transform* parent = content->transform().parent();
  Affine2D worldToParent =
      parent ? Affine2D::FromMat4(parent->localToWorldMatrix()).Inverse() : Affine2D{};
  // Anchored positions are in the parent's units, so the shift goes through world space.
  // ApplyVector leaves out translation, which must not affect a distance.
  Vec2 d = worldToParent.ApplyVector(viewToWorld.ApplyVector(deltaInView));
  content->SetAnchoredPosition(content->anchoredPosition() + d);
}

void ScrollRect::Clamp() {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return;
  Vec2 d{0, 0};
  // Content that fits sits at the top-left; larger content never leaves a gap.
  if (cb.width <= vb.width)
    d.x = vb.x - cb.x;
  else
    d.x = std::clamp(cb.x, vb.xMax() - cb.width, vb.x) - cb.x;
  if (cb.height <= vb.height)
    d.y = vb.yMax() - cb.yMax();
  else
    d.y = std::clamp(cb.y, vb.yMax() - cb.height, vb.y) - cb.y;
  if (d.x != 0 || d.y != 0) MoveContent(d);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* view = View();
  if (!view || !content) return;
  Affine2D toView = Affine2D::FromMat4(view->transform().localToWorldMatrix()).Inverse();
  // The delta is in screen pixels; in a view scaled by 2, 10 pixels become 5 units, so the content
  // keeps up with the finger.
  Vec2 d = toView.ApplyVector(e.delta);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContent(d);
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
