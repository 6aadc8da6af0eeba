#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Shared alpha and touch switches for a whole subtree of UI elements. The alphas of
// nested groups multiply; `blocksRaycasts` false makes the subtree transparent to
// touches (the elements below receive them); `interactable` false disables every
// button in it. Alpha alone does not stop touches, so an invisible element still
// catches them until its group stops blocking: screens set both when they hide a
// group. `ignoreParentGroups` starts a fresh chain at this group.
class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Effective values for an object: every group from it up to the first that ignores
  // its parents (only enabled groups on active objects count).
  static float AlphaFor(const GameObject& object);
  static bool BlocksRaycastsFor(const GameObject& object);
  static bool InteractableFor(const GameObject& object);
};

}  // namespace engine
