/*
 * Counts a failed level as the popup opens, then turns the player's choice into a move to the
 * booster selection, the shop or home. Entry decides whether a skip is on offer and whether it
 * costs a video or coins; after that a slow poll follows the availability of the video. The flags
 * choiceMade_ and videoPending_, cleared on entry, keep the click handlers from acting twice. A
 * skip raises the saved level before the booster selection opens.
 */
#include "screens/StateFail.h"

#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/LevelFailSupporter.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "data/TimeFromEventHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "screens/CoinPart.h"
#include "screens/DailyAllowance.h"
#include "screens/RewardedVideo.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventLog.h"
#include "ui/AudioSystem.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <string>

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;
using Pelorin::Ads::AdsManager;

namespace {
void Shown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// A switch of 0 rules the skip out whatever the count. With a minimum of 3, the second failure
// gives false and the third true.
bool StateFail::SkipOffered(int enableSkip, int failCount, int minLevelFailCount) {
  return enableSkip != 0 && failCount >= minLevelFailCount;
}

void StateFail::OnEnter(bool isAnim) {
  choiceMade_ = false;
  videoPending_ = false;
  timer_ = 0;
  AudioSystem::playEffect("meow_sad", 1);
  AudioSystem::playEffect("Lose Orchestral", 0.7f);
  SimplePopup::OnEnter(isAnim);
  if (TextCoinToSkip) TextCoinToSkip->text = std::to_string(COIN_TO_SKIP);
  if (PanelCoin) PanelCoin->gameObject().SetActive(false);
  Shown(ButtonHome, true);
  Shown(NoVideoText, false);
  if (ButtonSkip) ButtonSkip->gameObject().SetActive(false);
  isSkipByVideo_ = false;
  // Raised before it is read, so the text, the log and the skip test below all include this
  // failure.
  GameData::IncreaseLevelFailCount();
  int fails = std::max(0, GameData::GetLevelFailCount());
  Localize(TextFailCount.get(), "fail.count", fails);
  GameEventLog::TrackFailTime(fails);
  GameManager* gm = GameManager::I();
  GameEventLog::TrackLevelEnd((gm ? gm->CurrentLevel() : GameData::GetCurrentLevel()) + 1, false);
  if (SkipOffered(FirebaseRemoteConfigMgr::enableSkip, fails, FirebaseRemoteConfigMgr::minLevelFailCount)) {
    Shown(ButtonHome, false);
    if (ButtonSkip) ButtonSkip->gameObject().SetActive(true);
    UpdateUIButtonSkipLevel();
  }
}

// Mode 1 asks for a video while today's free skip and a ready video are both there, and falls back
// to coins otherwise. Mode 3 stays with the video and merely disables the button until one is
// ready. Other nonzero modes charge coins.
void StateFail::UpdateUIButtonSkipLevel() {
  int enableSkip = FirebaseRemoteConfigMgr::enableSkip;
  bool ready = AdsManager::I()->IsRewardAvailable();
  isSkipByVideo_ = enableSkip == 1 || enableSkip == 3;
  if (enableSkip == 1 && (!DailyAllowance::AvailableToday("FREE_SKIP_LEVEL") || !ready))
    isSkipByVideo_ = false;
  if (isSkipByVideo_) {
    Shown(PanelSkipVideo, true);
    Shown(PanelSkipCoin, false);
    if (ButtonSkip) ButtonSkip->SetInteractable(ready);
    return;
  }
  if (ButtonSkip) ButtonSkip->SetInteractable(true);
  if (PanelCoin) {
    PanelCoin->gameObject().SetActive(true);
    PanelCoin->UpdateCoinText();
  }
  Shown(PanelSkipVideo, false);
  Shown(PanelSkipCoin, true);
}

void StateFail::Update() {
  if (!Canvas() || !Canvas()->enabled()) return;
  timer_ += engine::Time::unscaledDeltaTime();
  if (timer_ < REFRESH_INTERVAL) return;
  timer_ = 0;
  // A coin skip is left alone, since its button does not depend on ads; a running video keeps the
  // button dead.
  if (isSkipByVideo_ && ButtonSkip)
    ButtonSkip->SetInteractable(AdsManager::I()->IsRewardAvailable() && !videoPending_);
}

bool StateFail::TakeChoice() {
  if (choiceMade_ || videoPending_ || IsClosing()) return false;
  choiceMade_ = true;
  return true;
}

void StateFail::ToBoosterSelection() {
  StateManager::I()->ExitPopUp();
  StateBoosterSelection::OpenWhenRestart = false;
  StateManager::I()->LoadPopup("StateBoosterSelect");
}

void StateFail::OnSkipClicked() {
  // TakeChoice is not used here: a video without reward, a shop visit or a failed payment must
  // leave the choice open.
  if (choiceMade_ || videoPending_ || IsClosing()) return;
  if (isSkipByVideo_) {
    videoPending_ = true;
    engine::Ref<StateFail> self(this);
    RewardedVideo::Show("SkipNormalLevel", [self](RewardedVideo::Outcome outcome) {
      if (!self) return;
      self->videoPending_ = false;
      if (outcome == RewardedVideo::Outcome::NotShown) Shown(self->NoVideoText, true);
      if (outcome != RewardedVideo::Outcome::Rewarded) return;
      self->choiceMade_ = true;
      // The shield stays up through the 0.5 second delay, and the delayed call releases it; an
      // exit added in between would have to release it too.
      StateManager::I()->HoldShield();
      GameEventLog::TrackSkipLevel(false);
      GameData::IncreaseLevel();
      if (FirebaseRemoteConfigMgr::enableSkip == 1) TimeFromEventHelper::OnEventExecute("FREE_SKIP_LEVEL");
      engine::DOTween::DelayedCall(SKIP_DELAY, [] {
        ToBoosterSelection();
        StateManager::I()->ReleaseShield();
      });
    });
    return;
  }
  if (GameData::GetGem() < COIN_TO_SKIP) {
    StateManager::I()->LoadPopup("Shop");
    return;
  }
  // The coins and the level move in one write: a second tap finds the popup chosen.
  if (!GameData::SpendCoins({COIN_TO_SKIP, "SkipLevel", ""}, [] { return GameData::IncreaseLevel(); }))
    return;
  choiceMade_ = true;
  GameEventLog::TrackSkipLevel(true);
  if (PanelCoin)
    PanelCoin->IncreaseGemAndCallAction(-COIN_TO_SKIP, [] { ToBoosterSelection(); });
  else
    ToBoosterSelection();
}

void StateFail::OnRestartClicked() {
  if (!TakeChoice()) return;
  GameLogicController* logic = GameLogicController::I();
  int left = logic ? static_cast<int>(logic->DragableObjects().size()) : 0;
  // Taken from the objects still in play before the popups change; without game logic the count is
  // 0.
  GameLogicController::ObjectCountToSubtract = LevelFailSupporter::GetObjectWillSubtract(left);
  GameEventLog::TrackRestartAtFail();
  StateManager::I()->ExitPopUp();
  StateBoosterSelection::OpenWhenRestart = true;
  StateManager::I()->LoadPopup("StateBoosterSelect");
}

void StateFail::GoHome() {
  StateManager::I()->ExitPopUp();
  // Captures nothing, so it does not need the popup, which has already been told to exit.
  engine::DOTween::DelayedCall(0, [] {
    StateManager::I()->LoadState("Home");
    if (GameManager* gm = GameManager::I()) gm->OnGameToHome();
  });
}

void StateFail::OnHomeClicked() {
  // Taken before the advertisement, so a second tap during it does nothing. The callback ignores
  // its result and goes home either way.
  if (!TakeChoice()) return;
  GameLogicController::ObjectCountToSubtract = 0;
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal)) {
    GoHome();
    return;
  }
  engine::Ref<StateFail> self(this);
  AdsManager::I()->ShowInterstitial(
      [self](bool) {
        if (self) self->GoHome();
      },
      "LoseHome", true);
}
