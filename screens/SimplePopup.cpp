/*
 * Sets full opacity before the base entry runs, because the previous exit faded the group to 0.
 */
#include "screens/SimplePopup.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

void SimplePopup::OnEnter(bool isAnim) {
  ++timesEntered_;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  GameState::OnEnter(isAnim);
}

void SimplePopup::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  if (_canvasGroup) engine::DOFade(*_canvasGroup, 0, durationOut);
}
