/*
 * Builds the status panel's widgets under a new canvas and hands its group and text label to the
 * StatusPanel component on the root. The panel starts at alpha 0 with raycasts off, so it neither
 * shows nor blocks touches.
 */
#include "screens/StatusPanel.h"

#include "screens/layout/LayoutKit.h"

using namespace engine;
using namespace layout;

StatusPanel* StatusPanel::BuildLayout(Scene& scene) {
  Canvas* canvas = UiFactory::CreateCanvas(scene, "StatusPanel", SORTING_ORDER);
  GameObject* root = &canvas->gameObject();
  auto* panel = root->AddComponent<StatusPanel>();
  panel->group = root->AddComponent<CanvasGroup>();
  panel->group->alpha = 0;
  panel->group->blocksRaycasts = false;
  RectTransform* frame = Element(root, "Frame", {0.5f, 1}, {0.5f, 1}, {0, -260}, {kLayoutWidth, 140});
  FitWidth(frame);
  Box(Go(frame), "Back", kPlum, {0, 0}, {760, 120}, 60);
  panel->text = Label(Go(frame), "Text", "", 54, {0, 0}, {720, 110});
  return panel;
}
