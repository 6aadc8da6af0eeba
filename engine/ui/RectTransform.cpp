/*
 * Keeps an element's anchors, pivot, size and offset in step with its Transform, in both
 * directions. Setters first read back what others wrote to the Transform, then change their value,
 * then call Apply, which writes the local position and remembers it. The remembered position is
 * how a later foreign write is noticed. When the rectangle itself changed, Apply goes on to the
 * children, which do the same for theirs. Sizes are not stored but worked out from the parent on
 * each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// Calling anchoredPosition() makes the source take in any pending Transform move before its
// remembered values are copied. childrenPlaced_ starts false, so the first full Apply of the copy
// re-places its children.
RectTransform::RectTransform(const RectTransform& o)
    : Cloneable<RectTransform>(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchoredPosition_(o.anchoredPosition()),
      written_(o.written_),
      lastWritten_(o.lastWritten_),
      lastAnchorRef_(o.lastAnchorRef_) {}
// lastParent_ stays null in a copy: the copy's first access looks its parent up and,
// since it was written, re-derives its anchored position from the copied Transform.

void RectTransform::Awake() { Apply(true); }

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  // A missing parent rectangle is looked up again on each call, so one added to the parent later
  // is found.
  if (p != lastParent_ || (p && !parentRect_)) {
    parentRect_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parentRect_.get();
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Vec2 RectTransform::ParentSize() const {
  Rect r = ParentRect();
  return {r.width, r.height};
}

// With a parent rectangle from x = -400, 800 wide, anchors 0 to 1 and pivot 0.25, the reference is
// -400 + 0.25 * 800 = -200.
Vec2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + fx * pr.width, pr.y + fy * pr.height};
}

// Const because getters need it too; the fields it updates are mutable. Before the first Apply the
// stored values win and the Transform's position is not read back.
void RectTransform::PullFromTransform() const {
  const Transform& t = transform();
  Vec3 lp = t.localPosition();
  Vec2 local{lp.x, lp.y};
  if (t.parent() != lastParent_) {
    // Must come before lastParent_ is updated: the difference between the two is what makes
    // parentRect() drop the old parent's rectangle.
    parentRect();  // refresh the cached parent rectangle
    lastParent_ = t.parent();
    if (written_) {
      // Re-parented: the Transform kept what SetParent decided; read it in the new parent.
      lastAnchorRef_ = AnchorReference();
      anchoredPosition_ = local - lastAnchorRef_;
      lastWritten_ = local;
    }
    return;
  }
  if (written_ && !(local == lastWritten_)) {
    // Measured from the reference used at the last write, so a parent resize since then does not
    // leak into the offset. With that reference at 50, a tween to x = 80 gives an offset of 30.
    anchoredPosition_ = local - lastAnchorRef_;
    lastWritten_ = local;
  }
}

// The pull at the top would overwrite a freshly set offset if a foreign write were still pending,
// which is why the setters pull before they change anything.
void RectTransform::Apply(bool sizeMayChange) {
  PullFromTransform();
  Vec2 ref = AnchorReference();
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  Vec3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  if (!(want == lp)) t.SetLocalPosition(want);
  written_ = true;
  lastWritten_ = {want.x, want.y};
  lastAnchorRef_ = ref;
  lastParent_ = t.parent();
  if (!sizeMayChange) return;
  // Children hang from this rectangle: re-place them only when it changed.
  Rect now = rect();
  // rect() depends on both size and pivot, so a pivot change also re-places the children. An
  // unchanged rectangle ends the walk down this branch.
  if (childrenPlaced_ && now == childrenRect_) return;
  childrenPlaced_ = true;
  childrenRect_ = now;
  RefreshChildren();
}

// Goes down the tree through Refresh and Apply. A child without a RectTransform is skipped, along
// with what is below it.
void RectTransform::RefreshChildren() {
  for (Transform* child : transform().children())
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->Refresh();
}

void RectTransform::Refresh() { Apply(true); }

Vec2 RectTransform::anchoredPosition() const {
  PullFromTransform();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  PullFromTransform();
  // Equal values still need an Apply when nothing has been written to the Transform yet.
  if (min == anchorMin_ && max == anchorMax_ && written_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Apply(true);
}

void RectTransform::SetPivot(Vec2 v) {
  PullFromTransform();
  if (v == pivot_ && written_) return;
  pivot_ = v;
  Apply(true);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  PullFromTransform();
  anchoredPosition_ = v;
  // Moving the pivot leaves rect() as it was, and children are placed relative to it, so they need
  // no new positions.
  Apply(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  PullFromTransform();
  if (v == sizeDelta_ && written_) return;
  sizeDelta_ = v;
  Apply(true);
}

Vec2 RectTransform::offsetMin() const {
  Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left edges and keeps the upper-right ones. With size 100, pivot 0.5 and offset
// 0, changing the minimum from -50 to -30 gives size 80 and offset 10, so the edges are -30 and
// 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  PullFromTransform();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vec2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
  Apply(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  PullFromTransform();
  sizeDelta_ += offset;
  anchoredPosition_ += Vec2{offset.x * pivot_.x, offset.y * pivot_.y};
  Apply(true);
}

// An 800-wide parent with anchors 0 to 1 and a sizeDelta of -40 gives a width of 760.
Vec2 RectTransform::size() const {
  Vec2 ps = ParentSize();
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Solves size() for sizeDelta: to be 300 wide across half of an 800-wide parent, sizeDelta becomes
// 300 - 400 = -100.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float value) {
  Vec2 ps = ParentSize();
  Vec2 sd = sizeDelta_;
  if (axis == RectAxis::Horizontal)
    sd.x = value - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = value - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::FillParent() {
  PullFromTransform();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Apply(true);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  Affine2D m = Affine2D::FromMat4(transform().localToWorldMatrix());
  Vec2 c[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) {
    Vec2 w = m.Apply(c[i]);
    out[i] = {w.x, w.y, 0};
  }
}

Rect RectTransform::worldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  // Rotation can make any corner the outermost, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  return UiGeometry::ScreenPointToLocalPointInRectangle(*this, screen, local) &&
         rect().Contains(local);
}

}  // namespace engine
