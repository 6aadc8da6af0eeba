/*
 * Lowers each listed element once, relative to where it stands, by an amount chosen from the safe
 * area's height.
 */
#include "ui/UIShifter.h"

#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"

void UIShifter::Start() {
  bool cutout = engine::Screen::safeArea().height != static_cast<float>(engine::Screen::height());
  float by = cutout ? SHIFT_WITH_CUTOUT : SHIFT_WITHOUT;
  for (auto& rt : uiNeedShift) {
    if (!rt) continue;
    // An element at y = -50 ends at -150 with a cut-out and at -70 without.
    engine::Vec2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, p.y - by});
  }
}
