#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;

// A list that the finger drags: `content` moves inside `viewport` (this element when
// none) on the enabled axes and stays within it (no overshoot, no inertia). Put a
// RectMask2D on the viewport to cut the content off at its edges. A drag that starts
// on a button inside takes the press away from the button.
class ScrollRect : public Cloneable<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;

  // 0 = left / bottom, 1 = right / top; meaningless (0) when the content fits.
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* View() const;
  // Content and view rectangles in the view's own space.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  void MoveContent(Vec2 delta);
  void Clamp();

  bool dragging_ = false;
};

}  // namespace engine
