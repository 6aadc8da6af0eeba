/*
 * Switches the bar to one tab: the other tabs are deselected, the circle is sent to the chosen
 * tab's x, and the tab itself is selected last, all with or all without animation.
 */
#include "screens/NavigationButtonManager.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "screens/NavigationButton.h"
#include "ui/ExtensionMethods.h"

void NavigationButtonManager::OnSelectTab(NavigationButton* button, bool hasAnimation) {
  if (_rtCircle) engine::DOKill(*_rtCircle);
  for (auto& tab : navigationButtons)
    if (tab && tab.get() != button) tab->Deselect(hasAnimation);
  // With no button, every tab stays deselected and the circle gets no new place.
  if (!button) return;
  if (engine::RectTransform* circle = _rtCircle.get()) {
    float x = button->transform().localPosition().x;
    if (hasAnimation)
      engine::DOLocalMoveX(circle->transform(), x, ANIMATION_DURATION)
          .SetEase(engine::Ease::InOutQuad);
    else
      ExtensionMethods::SetRectTransformLocalPositionX(circle, x);
  }
  button->Select(hasAnimation);
}

void NavigationButtonManager::OnSelectHomeTab() {
  // Index 1 needs at least two tabs; a shorter bar starts with none selected.
  if (static_cast<int>(navigationButtons.size()) > HOME_TAB)
    OnSelectTab(navigationButtons[HOME_TAB].get(), false);
}
