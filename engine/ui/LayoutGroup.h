#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// Lines up the active children of its element in a row (Horizontal) or a column
// (Vertical), `spacing` apart inside the padding, each at its own size, the group
// placed by `childAlignment`. Hiding a child closes the gap (a reward row with one
// slot hidden centres the other). Children are placed when the group wakes, at
// every frame's end, and on SetLayoutNow.
class LayoutGroup : public Cloneable<LayoutGroup> {
 public:
  enum class Axis { Horizontal, Vertical };
  Axis axis = Axis::Horizontal;
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void SetLayoutNow();

  void Awake() override { SetLayoutNow(); }
  void LateUpdate() override { SetLayoutNow(); }
};

}  // namespace engine
