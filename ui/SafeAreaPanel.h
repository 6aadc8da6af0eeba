#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// Fits a panel into the device's safe area (the screen minus notches, bars and round
// corners) when it is created, by setting its anchors to the safe area's share of the
// canvas. A device whose safe area is the whole canvas leaves the anchors alone. The
// panel's offsets are left as they are (they are zero for a panel that fills its parent).
class SafeAreaPanel : public engine::Cloneable<SafeAreaPanel> {
 public:
  // The panel to fit; its own rectangle when none is set.
  engine::Ref<engine::RectTransform> m_panel;
  engine::Ref<engine::Canvas> canvas;

  void Awake() override;
  // Fits again (after a screen change).
  void ApplySafeArea();
};
