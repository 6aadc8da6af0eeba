#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;

enum class RectAxis { Horizontal, Vertical };

// The rectangle of a UI element inside its parent's rectangle.
//
// Anchors are the normalised corners (0..1 of the parent's size) the element hangs
// from; the pivot is the point of the element (0..1 of its own size) that its
// position refers to; `anchoredPosition` is the pivot's offset from the anchor
// reference point (the anchors blended by the pivot); `sizeDelta` is the size on
// top of the anchored span. This component owns those values and writes the
// object's Transform local position from them, so the Transform always holds the
// pivot in the parent's local space (UI world space is screen pixels, origin at the
// bottom-left). Someone who moves the Transform directly (a position tween, a
// re-parent) is honoured: the anchored position is read back from it.
//
// A size change re-places the children at once, so rectangles and positions read
// anywhere (a test, a screen's start-up) are always current.
class RectTransform : public Cloneable<RectTransform> {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Edges relative to the anchors (lower-left and upper-right), as in a layout editor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in this element's own space (origin at the pivot).
  Rect rect() const;
  Vec2 size() const;
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors at the parent's corners, no offsets: the element covers its parent.
  void FillParent();

  // Corners in UI world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Axis-aligned bounds of the world corners (screen pixels).
  Rect worldRect() const;
  // Is a screen point inside the (possibly rotated or scaled) rectangle?
  bool ContainsScreenPoint(Vec2 screen) const;

  // The RectTransform of the parent object, or null.
  RectTransform* parentRect() const;

  // Re-places this element in its parent (and its children if its size changed).
  // Called by the UI system after the screen changed; setters do it themselves.
  void Refresh();

  void Awake() override;

 private:
  Vec2 ParentSize() const;
  Rect ParentRect() const;
  Vec2 AnchorReference() const;
  // Adopts a Transform position that someone else wrote, or a new parent.
  void PullFromTransform() const;
  // Writes the Transform from the values; re-places children when `sizeMayChange`.
  void Apply(bool sizeMayChange);
  void RefreshChildren();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchoredPosition_{};

  // What Apply last wrote, to notice writes made by others.
  mutable bool written_ = false;
  mutable Vec2 lastWritten_{};
  mutable Vec2 lastAnchorRef_{};
  mutable const Transform* lastParent_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  bool childrenPlaced_ = false;
  Rect childrenRect_{};
};

}  // namespace engine
