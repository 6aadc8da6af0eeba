/*
 * Awake resolves the panel and its canvas; ApplySafeArea then reads both rectangles afresh on
 * every call and turns them into anchors, so it can be repeated at any time after Awake.
 */
#include "ui/SafeAreaPanel.h"

#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

void SafeAreaPanel::Awake() {
  if (!m_panel) m_panel = gameObject().GetOrAddComponent<engine::RectTransform>();
  canvas = m_panel->gameObject().GetComponentInParent<engine::Canvas>();
  ApplySafeArea();
}

void SafeAreaPanel::ApplySafeArea() {
  // `canvas` is looked up in Awake, and a panel under no canvas has nothing to be measured
  // against.
  if (!m_panel || !canvas) return;
  engine::Rect safe = engine::Screen::safeArea();
  engine::Rect pixels = canvas->rootCanvas()->pixelRect();
  if (pixels.width == safe.width && pixels.height == safe.height) return;
  if (pixels.width <= 0 || pixels.height <= 0) return;
  auto [min, max] = engine::UiGeometry::SafeAreaAnchors(pixels, safe);
  m_panel->SetAnchors(min, max);
}
