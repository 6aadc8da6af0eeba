#include "screens/StateBoosterSelection.h"

#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/LocalizedText.h"

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;

bool StateBoosterSelection::IsMagnetActive() {
  return engine::PlayerPrefs::GetInt("magnetActive", 0) == 1;
}
bool StateBoosterSelection::IsTimeActive() {
  return engine::PlayerPrefs::GetInt("timeActive", 0) == 1;
}

void StateBoosterSelection::OnEnter(bool isAnim) {
  if (ButtonClose) ButtonClose->SetActive(IsFromHome);
  Localize(LevelText.get(), "common.level_title", GameData::GetCurrentLevel() + 1);
  isAnimating_ = true;
  played_ = false;
  if (ButtonPlay) ButtonPlay->SetInteractable(true);
  engine::Ref<StateBoosterSelection> self(this);
  engine::DOTween::DelayedCall(durationIn, [self] {
    if (self) self->isAnimating_ = false;
  });
  SimplePopup::OnEnter(isAnim);
  IsFromHome = false;
}

void StateBoosterSelection::OnCloseClicked() {
  if (!played_ && !IsClosing()) StateManager::I()->ExitPopUp();
}

void StateBoosterSelection::OnPlayClicked() {
  // One level start per opening, however often Play is tapped while the popup leaves.
  if (isAnimating_ || played_ || IsClosing()) return;
  played_ = true;
  StateManager::I()->ExitPopUpAll();
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal) || GameData::GetCurrentLevel() == 0) {
    StartLevel();
    return;
  }
  Pelorin::Ads::AdsManager::I()->ShowInterstitial(
      [](bool) { engine::DOTween::DelayedCall(0.1f, [] { StartLevel(); }); }, "StartNewLevel",
      true);
}

void StateBoosterSelection::StartLevel() {
  if (IsMagnetActive()) {
    TrackingManager::I()->TrackEvent("startWithMagnet");
    GameData::IncreaseMagnet(-1);
  }
  if (IsTimeActive()) {
    TrackingManager::I()->TrackEvent("startWithExtraTime");
    GameData::IncreaseExtraTime(-1);
  }
  StateManager* states = StateManager::I();
  if (auto* self =
          dynamic_cast<StateBoosterSelection*>(states->FindPopupByName("StateBoosterSelect")))
    if (self->ButtonPlay) self->ButtonPlay->SetInteractable(false);
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  if (!OpenWhenRestart) GameLogicController::ObjectCountToSubtract = 0;
  if (GameManager* gm = GameManager::I()) gm->StartNewLevel(OpenWhenRestart);
  OpenWhenRestart = false;
  states->LoadState("Game");
  StateGame* game = StateGame::I();
  if (!game) return;
  if (GameData::GetCurrentLevel() > 0) game->ShowTimeProgress();
  game->UpdateLevelText();
  game->UpdateBoosterUI();
}
