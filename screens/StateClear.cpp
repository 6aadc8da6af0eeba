/*
 * Runs the popup of a cleared level: the progress towards the next pack, then one choice between
 * going on and going home. OnEnter resets the choice and decides between the Next button and the
 * chest reward text. TakeChoice lets the first tap through and refuses the rest. Next leads to the
 * booster selection or, when due, to the rating popup; Home may show an interstitial first.
 */
#include "screens/StateClear.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "data/NewPackController.h"
#include "data/TimeFromEventHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventLog.h"
#include "services/platform/RatingCotroller.h"
#include "ui/AudioSystem.h"
#include "ui/LocalizedText.h"

#include <cmath>

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;

// Halves go to the even number in the default rounding mode: 12.5 gives 12 and 37.5 gives 38.
int StateClear::Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

// Ready when the star chest is exactly full, or when the shown level has reached the next level
// chest. With an interval of 10 and a next reward of 2, that is stored level 19.
bool StateClear::IsChestReady() {
  return GameData::GetStarChestProgress() == GameData::STAR_CHEST_MAX ||
         GameData::GetCurrentLevel() + 1 >=
             GameData::GetLevelChestRewardNext() * GameData::LEVEL_CHEST_INTERVAL;
}

void StateClear::OnEnter(bool isAnim) {
  ++count_;
  choiceMade_ = false;
  AudioSystem::playEffect("cute-cat-meo", 1);
  AudioSystem::playEffect("Win Orchestral", 0.4f);
  SimplePopup::OnEnter(isAnim);
  if (NewPackPart) NewPackPart->SetActive(true);
  bool chest = IsChestReady();
  if (ButtonNext) ButtonNext->gameObject().SetActive(!chest);
  if (TextReward) TextReward->gameObject().SetActive(chest);
  if (TextLevel) TextLevel->gameObject().SetActive(false);
  bool packLeft = NewPackController::HasPackToUnlock();
  if (HasPackToUnlockPart) HasPackToUnlockPart->SetActive(packLeft);
  if (NoPackToUnlockPart) NoPackToUnlockPart->SetActive(!packLeft);
  // Must come before the progress animation, which blocks taps again while it runs.
  if (_canvasGroup) _canvasGroup->blocksRaycasts = true;
  if (packLeft) RunProgressAnimation();
}

void StateClear::SetProgress(float value) {
  if (ProgressImage) ProgressImage->SetFillAmount(value);
  Localize(ProgressText.get(), "clear.pack_progress", Nearest(static_cast<double>(value) * 100));
}

void StateClear::RunProgressAnimation() {
  int p = NewPackController::GetLevelProgressUnlockPack();
  int needed = NewPackController::LevelsToUnlockNewPack();
  // Nothing to animate without progress, and a zero count would divide by zero below.
  if (p <= 0 || needed <= 0) {
    SetProgress(0);
    return;
  }
  if (_canvasGroup) _canvasGroup->blocksRaycasts = false;
  // The bar starts where the previous level left it: with p = 3 of 5 levels it runs from 0.4 to
  // 0.6, and the text from 40 to 60.
  float from = static_cast<float>(p - 1) / static_cast<float>(needed);
  float to = static_cast<float>(p) / static_cast<float>(needed);
  if (ProgressImage) ProgressImage->SetFillAmount(from);
  Localize(ProgressText.get(), "clear.pack_progress",
           Nearest(static_cast<double>(p - 1) / needed * 100));
  // The tween's callbacks check this reference, since the popup may be gone before they run.
  engine::Ref<StateClear> self(this);
  engine::DOTween::Float(from, to, PROGRESS_DURATION, [self](float v) {
    if (self) self->SetProgress(v);
  })
      .SetDelay(PROGRESS_DELAY)
      .SetTarget(static_cast<const engine::Object&>(*this))
      .OnComplete([self] {
        if (self && self->_canvasGroup) self->_canvasGroup->blocksRaycasts = true;
      });
}

// Shared by Next and Home, so a tap on one also rules out the other until the next OnEnter.
bool StateClear::TakeChoice() {
  if (choiceMade_ || IsClosing()) return false;
  choiceMade_ = true;
  return true;
}

bool StateClear::RatingDue() const {
  GameManager* gm = GameManager::I();
  // The moment is current level 1 or the second opening of this popup; a later opening at another
  // level does not ask.
  bool moment = (gm && gm->CurrentLevel() == 1) || count_ == 2;
  return moment && !RatingCotroller::isRated() &&
         TimeFromEventHelper::MeetConditionToExecuteNextEvent("RateShow");
}

void StateClear::OnNextClicked() {
  if (!TakeChoice()) return;
  GameEventLog::TrackNextLevel();
  StateManager* states = StateManager::I();
  // Going on is never a restart, so a flag left set must not reach StartLevel.
  StateBoosterSelection::OpenWhenRestart = false;
  if (RatingDue()) {
    TimeFromEventHelper::OnEventExecute("RateShow");
    states->ExitPopUp();
    states->LoadPopup("Rating");
    return;
  }
  states->ExitPopUp();
  states->LoadPopup("StateBoosterSelect");
}

void StateClear::GoHome() {
  StateManager::I()->ExitPopUp();
  // The switch is handed to the tween manager instead of following ExitPopUp directly, and it
  // captures nothing from the popup being closed.
  engine::DOTween::DelayedCall(0, [] {
    StateManager::I()->LoadState("Home");
    if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
  });
}

void StateClear::OnHomeClicked() {
  if (!TakeChoice()) return;
  GameManager* gm = GameManager::I();
  // Without a game manager the level reads as 0, which goes home without an ad.
  int level = gm ? gm->CurrentLevel() : 0;
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal) || level == 0 || level == 1) {
    GoHome();
    return;
  }
  engine::Ref<StateClear> self(this);
  Pelorin::Ads::AdsManager::I()->ShowInterstitial(
      [self](bool) {
        // The ad's result does not matter; only a popup destroyed in the meantime stops the way
        // home.
        if (self) self->GoHome();
      },
      "WinHome", true);
}
