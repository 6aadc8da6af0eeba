/*
 * Places the active children one after another along the chosen axis. A first pass adds up their
 * sizes and the gaps, since a centred or far-end run cannot start before its length is known. A
 * second pass walks an edge position along the axis and hands each child's pivot position to its
 * RectTransform. Positions are worked out in the group's own space, whose origin is the group's
 * pivot.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

void LayoutGroup::SetLayoutNow() {
  auto* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> items;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>()) items.push_back(rt);
  const bool row = axis == Axis::Horizontal;
  float total = 0;
  for (auto* rt : items) total += row ? rt->sizeDelta().x : rt->sizeDelta().y;
  // The guard matters: with no items, the unsigned size() - 1 would wrap to a huge number.
  if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
  Rect r = self->rect();
  Rect inner{r.x + paddingLeft, r.y + paddingBottom, r.width - paddingLeft - paddingRight,
             r.height - paddingTop - paddingBottom};
  int col = static_cast<int>(childAlignment) % 3, line = static_cast<int>(childAlignment) / 3;
  // Where the run starts, along the axis; how each item sits across it.
  float start = row ? (col == 0   ? inner.x
                       : col == 1 ? inner.center().x - total / 2
                                  : inner.xMax() - total)
                    : (line == 0   ? inner.yMax()
                       : line == 1 ? inner.center().y + total / 2
                                   : inner.y + total);
  // A centred row of two 100-wide items with spacing 10 has total 210 and starts 105 left of the
  // centre.
  float pos = start;
  for (auto* rt : items) {
    Vec2 size = rt->sizeDelta();
    Vec2 pivot = rt->pivot();
    // Hang every item from the group's centre so that the arithmetic is plain.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Vec2 p;
    if (row) {
      float y = line == 0   ? inner.yMax() - size.y
                : line == 1 ? inner.center().y - size.y / 2
                            : inner.y;
      p = {pos + pivot.x * size.x, y + pivot.y * size.y};
      pos += size.x + spacing;
    } else {
      float x = col == 0   ? inner.x
                : col == 1 ? inner.center().x - size.x / 2
                           : inner.xMax() - size.x;
      // A column runs downwards: pos is the item's top edge, so its size is taken off before the
      // pivot is added.
      p = {x + pivot.x * size.x, pos - size.y + pivot.y * size.y};
      pos -= size.y + spacing;
    }
    // rect() is relative to the pivot, the anchor reference is the rectangle's centre.
    Vec2 centre = r.center();
    rt->SetAnchoredPosition(p - centre);
  }
}

}  // namespace engine
