/*
 * Turns the pause popup's buttons into one of three ways out: resume, go home or restart. Each of
 * these handlers first passes TakeChoice, which sets choiceMade_ until the next OnEnter. Close and
 * Home then act at once, or from the ad's callback when AdsLimiter allows an interstitial.
 */
#include "screens/StatePause.h"

#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "screens/ComboBar.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventLog.h"
#include "services/platform/RatingCotroller.h"
#include "services/platform/GooglePlayerServiceMgr.h"

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;
using Pelorin::Ads::AdsManager;

void StatePause::OnEnter(bool isAnim) {
  choiceMade_ = false;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  GameState::OnEnter(isAnim);
}

void StatePause::OnExit(bool isAnim) {
  GameState::OnExit(isAnim);
  if (_canvasGroup) engine::DOFade(*_canvasGroup, 0, durationOut);
}

void StatePause::OnKeyBack() {
  // While the state manager is busy the key is dropped without using up the choice.
  if (!StateManager::I()->IsBusy()) OnHomeClicked();
}

// Tests and sets in one step, so call it only when the choice will be carried out.
bool StatePause::TakeChoice() {
  if (choiceMade_ || IsClosing()) return false;
  choiceMade_ = true;
  return true;
}

void StatePause::Resume() {
  StateManager::I()->ExitPopUp();
  if (GameManager* gm = GameManager::I()) gm->OnResume();
  ComboBar::ResumeCombo();
}

void StatePause::GoHome() {
  StateManager::I()->ExitPopUp();
  // The change to the home state is left to a delayed call that captures nothing, so it works even
  // if this popup is gone by then.
  engine::DOTween::DelayedCall(0, [] {
    StateManager::I()->LoadState("Home");
    if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
  });
}

void StatePause::OnCloseClicked() {
  if (!TakeChoice()) return;
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    Resume();
    return;
  }
  engine::Ref<StatePause> self(this);
  AdsManager::I()->ShowInterstitial(
      [self](bool) {
        // The Ref guards against the popup being destroyed while the ad is showing.
        if (self) self->Resume();
      },
      "PauseClose", true);
}

void StatePause::OnHomeClicked() {
  if (!TakeChoice()) return;
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    GoHome();
    return;
  }
  engine::Ref<StatePause> self(this);
  AdsManager::I()->ShowInterstitial(
      [self](bool) {
        if (self) self->GoHome();
      },
      "PauseHome", true);
}

void StatePause::OnRestartClicked() {
  if (!TakeChoice()) return;
  GameEventLog::TrackRestartAtPause();
  // Both statics are set before the booster popup is loaded, so that it finds them in place when
  // it opens. Restart shows no ad.
  GameLogicController::ObjectCountToSubtract = 0;
  StateBoosterSelection::OpenWhenRestart = true;
  StateManager::I()->ExitPopUp();
  StateManager::I()->LoadPopup("StateBoosterSelect");
}

void StatePause::OnRatingClicked() {
  // Only reads choiceMade_ and does not set it, so Close, Home and Restart still work afterwards.
  if (!choiceMade_ && !IsClosing()) RatingCotroller::Rate();
}

void StatePause::OnLeaderboardClicked() {
  if (!choiceMade_ && !IsClosing()) GooglePlayerServiceMgr::I()->OnLeaderboardClicked();
}
