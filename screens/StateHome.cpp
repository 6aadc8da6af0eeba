/*
 * Drives the home screen: entering it refreshes the level title and the coin count and fades the
 * settings image in, and button taps become state changes or popups through StateManager. Play
 * takes one of two paths, chosen by GameData::HasSaveGame: a saved level goes to the "Game" state
 * under a held shield, otherwise the "StateBoosterSelect" popup opens. OnPlayClicked sets
 * isPressedButtonPlay to stop double taps, and OnEnter or a later tap on the idle home screen
 * clears it.
 */
#include "screens/StateHome.h"

#include "core/ClockController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/platform/Shell.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/CoinPart.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "screens/StatusPanel.h"
#include "services/analytics/GameEventLog.h"
#include "ui/ExtensionMethods.h"
#include "ui/LocalizedText.h"
#include "services/platform/GooglePlayerServiceMgr.h"

#include <algorithm>
#include <string>

namespace {
// False for a null screen, so a popup that FindPopupByName cannot find counts as not shown.
bool CanvasShown(GameState* screen) { return screen && screen->Canvas() && screen->Canvas()->enabled(); }
}  // namespace

void StateHome::OnEnter(bool isAnim) {
  onEnter.Invoke();
  if (GameManager* gm = GameManager::I()) gm->SetIsStarted(false);
  isPressedButtonPlay = false;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  // The stored level counts from 0: 4 is titled 5, and a negative value is clamped to 0 and titled
  // 1.
  Localize(TextLevel.get(), "common.level_title", std::max(0, GameData::GetCurrentLevel()) + 1);
  if (ImageSetting) {
    ExtensionMethods::SetAlpha(ImageSetting.get(), 0);
    // Stops a fade-out that OnExit may have left running, which would pull the alpha back towards
    // 0.
    engine::DOKill(*ImageSetting);
    engine::DOFade(*ImageSetting, 1, SETTING_FADE);
  }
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
  if (ImageSetting) {
    engine::DOKill(*ImageSetting);
    engine::DOFade(*ImageSetting, 0, SETTING_FADE);
  }
  if (_canvasGroup) engine::DOFade(*_canvasGroup, 0, durationOut);
}

void StateHome::OnKeyBack() {
  StateManager* states = StateManager::I();
  if (states->IsBusy() || CanvasShown(states->FindPopupByName("Shop")) ||
      CanvasShown(states->FindPopupByName("Setting")) ||
      CanvasShown(states->FindPopupByName("OpenChest")))
    return;
  scene().GetSystem<engine::Shell>().MoveToBackground();
}

void StateHome::OnPlayClicked() {
  StateManager* states = StateManager::I();
  // A popup above this screen (the booster selection opening, the shop) has the touches;
  // once the booster selection has closed again, Play works again.
  if (isPressedButtonPlay && states->showingPopups().empty() && !states->IsBusy() &&
      states->CurrentStateName() == "Home")
    isPressedButtonPlay = false;
  if (states->IsBusy() || isPressedButtonPlay || !states->showingPopups().empty()) return;
  isPressedButtonPlay = true;
  if (GameData::HasSaveGame()) {
    // The shield stays up until the saved level has been rebuilt.
    states->HoldShield();
    if (ClockController* clock = ClockController::I()) clock->_Reset();
    // The 0.5 s delay outlasts the 0.3 s state change, whose closing DisableShield does nothing
    // while the hold counts. The release must pair with the HoldShield above, or touches would
    // stay blocked.
    engine::DOTween::DelayedCall(RESUME_DELAY, [] {
      if (GameManager* gm = GameManager::I()) gm->OnPlayClicked();
      if (StateManager* s = StateManager::I()) s->ReleaseShield();
    });
    states->LoadState("Game");
  } else {
    GameEventLog::TrackNextLevel();
    // Both flags are static and set before the popup opens, so its opening can already read them.
    StateBoosterSelection::IsFromHome = true;
    StateBoosterSelection::OpenWhenRestart = false;
    states->LoadPopup("StateBoosterSelect");
  }
}

void StateHome::OnShopClicked() { StateManager::I()->LoadPopup("Shop"); }

void StateHome::OnSettingClicked() { StateManager::I()->LoadPopup("Setting"); }

void StateHome::OnLeaderboardClicked() { GooglePlayerServiceMgr::I()->OnLeaderboardClicked(); }

void StateHome::OnButtonCollectionClicked() {
  StatusPanel* panel = StatusPanel::I();
  if (!panel) return;
  panel->Show("home.loading");
  panel->ShowAndClose("home.coming_soon");
}

void StateHome::UpdateCoinQuanlity() {
  // A negative balance is shown as 0; the stored value is left as it is.
  if (CoinQuanlity) CoinQuanlity->text = std::to_string(std::max(0, GameData::GetGem()));
}

void StateHome::ShowTopRightFunctionButton() {
  if (TRButton) TRButton->SetActive(true);
}

void StateHome::HideTopRightFunctionButton() {
  if (TRButton) TRButton->SetActive(false);
}

void StateHome::DoAnimIncreaseGem(int volume) {
  // The balance grows before the animation starts, so the coins count even when there is no
  // coinPart to fly them.
  GameData::IncreaseGem(volume, "Unknown");
  if (coinPart) coinPart->DoAnimIncreaseGem(volume, &transform());
}
