#include "screens/StateHome.h"

#include "core/ClockController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/analytics/GameEventLog.h"
#include "ui/LocalizedText.h"

#include <string>

void StateHome::OnEnter(bool isAnim) {
  onEnter.Invoke();
  if (GameManager* gm = GameManager::I()) gm->SetIsStarted(false);
  isPressedButtonPlay = false;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  Localize(TextLevel.get(), "common.level_title", GameData::GetCurrentLevel() + 1);
  if (moveablePanel) {
    if (isAnim) {
      engine::DOKill(*moveablePanel);
      moveablePanel->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
      engine::DOScale(moveablePanel->transform(), 1.0f, durationIn);
    } else {
      moveablePanel->SetAnchors(restingAnchorMin(), restingAnchorMax());
    }
  }
  UpdateCoinQuanlity();
}

void StateHome::OnExit(bool) {
  onExit.Invoke();
  if (_canvasGroup) engine::DOFade(*_canvasGroup, 0, durationOut);
}

void StateHome::OnPlayClicked() {
  StateManager* states = StateManager::I();
  if (states->IsBusy() || isPressedButtonPlay) return;
  isPressedButtonPlay = true;
  if (GameData::HasSaveGame()) {
    states->EnableShield();
    if (ClockController* clock = ClockController::I()) clock->_Reset();
    engine::DOTween::DelayedCall(RESUME_DELAY, [] {
      if (GameManager* gm = GameManager::I()) gm->OnPlayClicked();
    });
    states->LoadState("Game");
  } else {
    GameEventLog::TrackNextLevel();
    StateBoosterSelection::IsFromHome = true;
    StateBoosterSelection::OpenWhenRestart = false;
    states->LoadPopup("StateBoosterSelect");
  }
  isPressedButtonPlay = false;
}

void StateHome::UpdateCoinQuanlity() {
  if (CoinQuanlity) CoinQuanlity->text = std::to_string(GameData::GetGem());
}

void StateHome::ShowTopRightFunctionButton() {
  if (TRButton) TRButton->SetActive(true);
}

void StateHome::HideTopRightFunctionButton() {
  if (TRButton) TRButton->SetActive(false);
}
