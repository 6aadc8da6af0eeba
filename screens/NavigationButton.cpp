/*
 * Moves one tab between its raised and resting looks. Select and Deselect only pick the target
 * scale, height and caption alpha, and Animate applies them, as tweens or at once. A click goes to
 * the manager instead of straight to Select, so that the other tabs are lowered too.
 */
#include "screens/NavigationButton.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/NavigationButtonManager.h"
#include "ui/ExtensionMethods.h"

void NavigationButton::StopAnimation() {
  iconScale_.Kill();
  iconMove_.Kill();
  caption_.Kill();
}

void NavigationButton::Animate(float scale, float y, float alpha, engine::Ease ease,
                               bool hasAnimation) {
  // Stopped even when the new look is set at once: a tween still running would go on overwriting
  // the values written below.
  StopAnimation();
  float d = NavigationButtonManager::ANIMATION_DURATION;
  if (engine::RectTransform* icon = _rtIcon.get()) {
    if (hasAnimation) {
      iconScale_ = engine::DOScale(icon->transform(), scale, d).SetEase(ease);
      iconMove_ = engine::DOLocalMoveY(icon->transform(), y, d).SetEase(ease);
    } else {
      icon->transform().SetLocalScale({scale, scale, scale});
      ExtensionMethods::SetRectTransformLocalPositionY(icon, y);
    }
  }
  if (engine::Text* text = _textButtonName.get()) {
    if (hasAnimation)
      caption_ = engine::DOFade(*text, alpha, d).SetEase(ease);
    else
      ExtensionMethods::SetAlpha(text, alpha);
  }
}

void NavigationButton::Select(bool hasAnimation) {
  Animate(SELECTED_SCALE, SELECTED_Y, 1, easeIn, hasAnimation);
}

void NavigationButton::Deselect(bool hasAnimation) { Animate(1, 0, 0, easeOut, hasAnimation); }

void NavigationButton::OnClicked() {
  if (NavigationButtonManager* manager = NavigationButtonManager::I())
    manager->OnSelectTab(this, true);
}
