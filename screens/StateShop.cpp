/*
 * Runs the popup that gives out free coins, from a timed gift and from rewarded videos. Stored
 * event records and the clock decide what is on offer: Refresh reads them each frame while the
 * canvas is enabled, and the click handlers check again before paying. Both payments go through
 * EarnWithRecord, which stores the coins, and then AnimateCoins, which shows them. Two flags,
 * videoPending_ and animating_, hold back further claims while a video or the coin animation runs;
 * animating_ also holds back closing.
 */
#include "screens/StateShop.h"

#include "data/GameData.h"
#include "data/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/Text.h"
#include "screens/CoinPart.h"
#include "screens/DailyAllowance.h"
#include "screens/RewardedVideo.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateTimeUp.h"
#include "services/ads/AdsManager.h"
#include "services/platform/NoInternetController.h"
#include "ui/LocalizedText.h"

#include <chrono>

using Pelorin::Ads::AdsManager;
using engine::PlayerPrefs;

namespace {

void Shown(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// Coins earned with their event record (and the video counted), as one change: a gift
// is never paid twice nor recorded unpaid.
bool EarnWithRecord(int coins, const char* event, bool countVideo) {
  // Read before EarnCoins runs, so the stored count is one above the videos already paid: with 7
  // of 10 left, 3 were watched and 4 is written. The && below writes it only once the event has
  // been recorded.
  int watched = DailyAllowance::VIDEO_COINS_PER_DAY - DailyAllowance::VideoCoinsLeft();
  bool ok = GameData::EarnCoins(coins, [&] {
    return TimeFromEventHelper::OnEventExecute(event) &&
           (!countVideo || PlayerPrefs::SetInt(DailyAllowance::KEY_VIDEO_COIN_COUNT, watched + 1));
  });
  if (!ok) engine::Log::Error(std::string("The coins of ") + event + " could not be stored");
  return ok;
}

}  // namespace

bool StateShop::FreeGiftAvailable() {
  auto recorded = TimeFromEventHelper::GetDateTimeExecuteEvent(FREE_COIN_EVENT);
  if (!recorded) return true;
  auto elapsed = TimeFromEventHelper::Now() - *recorded;
  if (elapsed <= TimeFromEventHelper::TimeSpan::zero()) return true;
  // With FREE_HOURS at 6, a gift taken at 09:00 is due again from 15:00 on.
  return elapsed >= std::chrono::hours(FREE_HOURS);
}

void StateShop::OnEnter(bool isAnim) {
  if (_canvasGroup) _canvasGroup->alpha = 1;
  AdsManager::I()->HideBanner();
  if (NoInternetController* n = NoInternetController::I()) n->HideBannerBackground();
  SimplePopup::OnEnter(isAnim);
  videoPending_ = false;
  animating_ = false;
  if (CoinValue) CoinValue->text = std::to_string(GameData::GetGem());
  // Drops a count left from an earlier day before the label below is written from it.
  if (DailyAllowance::AvailableToday(VIDEO_COIN_EVENT)) PlayerPrefs::DeleteKey(DailyAllowance::KEY_VIDEO_COIN_COUNT);
  UpdateVideoCoinCount();
  if (Scroll) {
    Scroll->SetVerticalNormalizedPosition(1);
    Scroll->vertical = false;
  }
  Refresh();
}

void StateShop::Update() {
  if (Canvas() && Canvas()->enabled()) Refresh();
}

void StateShop::UpdateVideoCoinCount() {
  if (VideoCoinCount) Localize(VideoCoinCount.get(), "shop.videos_left", DailyAllowance::VideoCoinsLeft());
}

void StateShop::Refresh() {
  bool gift = FreeGiftAvailable();
  RewardedVideo::ShowButton(FreeReward.get(), gift && !animating_);
  if (FreeCoinTimeText) {
    if (gift) {
      Localize(FreeCoinTimeText.get(), "shop.get");
    } else {
      // What remains of the wait: 2 hours after the gift, 6 - 2 leaves 4 hours.
      auto left = std::chrono::hours(FREE_HOURS) - TimeFromEventHelper::TimeFromEvent(FREE_COIN_EVENT);
      Localize(FreeCoinTimeText.get(), "shop.countdown", DailyAllowance::Countdown(left));
    }
  }
  // Repeated here because the day can change while the popup stays open.
  if (DailyAllowance::AvailableToday(VIDEO_COIN_EVENT)) PlayerPrefs::DeleteKey(DailyAllowance::KEY_VIDEO_COIN_COUNT);
  int left = DailyAllowance::VideoCoinsLeft();
  RewardedVideo::ShowButton(VideoReward.get(), left > 0 && RewardedVideo::IsReady() && !videoPending_ && !animating_);
  Shown(VideoCoinCount.get(), left > 0);
  if (VideoImage) VideoImage->SetActive(left > 0);
  Shown(VideoTimeText.get(), left <= 0);
  if (left <= 0 && VideoTimeText)
    Localize(VideoTimeText.get(), "shop.countdown", DailyAllowance::Countdown(TimeFromEventHelper::TimeToNewDay(VIDEO_COIN_EVENT)));
  UpdateVideoCoinCount();
}

// Called after the coins were stored, so the label first steps back to the old balance: 60 after a
// gift of 10 starts at 50.
void StateShop::AnimateCoins(int coins) {
  animating_ = true;
  engine::Ref<StateShop> self(this);
  if (CoinValue) CoinValue->text = std::to_string(GameData::GetGem() - coins);
  // Without the animation no callback comes to clear the flag, and a flag left set would block
  // both claims and the close.
  if (!coinPart) {
    animating_ = false;
    return;
  }
  coinPart->DoAnimIncreaseGem(coins, &transform(), [self] {
    if (!self) return;
    if (self->CoinShiny) self->CoinShiny->Play(1);
    self->animating_ = false;
  });
}

void StateShop::OnFreeClicked() {
  if (animating_ || IsClosing() || !FreeGiftAvailable()) return;
  if (!EarnWithRecord(FREE_COINS, FREE_COIN_EVENT, false)) return;
  AnimateCoins(FREE_COINS);
  Refresh();
}

void StateShop::OnVideoClicked() {
  if (animating_ || videoPending_ || IsClosing() || DailyAllowance::VideoCoinsLeft() <= 0) return;
  // Set before Show, so that a callback arriving at once still finds it set and clears it.
  videoPending_ = true;
  Refresh();
  engine::Ref<StateShop> self(this);
  RewardedVideo::Show("FreeCoinShop", [self](RewardedVideo::Outcome outcome) {
    if (!self) return;
    self->videoPending_ = false;
    // Asked again because the allowance is shared with the time-up popup and the day may have
    // changed while the video ran.
    if (outcome == RewardedVideo::Outcome::Rewarded && DailyAllowance::VideoCoinsLeft() > 0 &&
        EarnWithRecord(VIDEO_COINS, VIDEO_COIN_EVENT, true))
      self->AnimateCoins(VIDEO_COINS);
    self->Refresh();
  });
}

void StateShop::OnCloseClicked() {
  if (IsClosing() || animating_ || StateManager::I()->TopPopup() != gameObject().name()) return;
  StateManager::I()->ExitPopUp();
}

void StateShop::OnExit(bool isAnim) {
  for (CoinPart* part : scene().FindObjectsOfType<CoinPart>(true)) part->UpdateCoinText();
  StateManager* states = StateManager::I();
  // The time-up popup may lie below with the banner hidden by its CoinLayout, so the banner
  // returns only when that popup is not showing.
  GameState* timeUp = states->FindPopupByName("TimeUp");
  if (!(timeUp && timeUp->Canvas() && timeUp->Canvas()->enabled())) {
    AdsManager::I()->ShowBanner();
    if (NoInternetController* n = NoInternetController::I()) n->ShowBannerBackgroud();
  }
  if (StateTimeUp* t = states->stateTimeUp.get()) t->UpdateVideoCoinCount();
  if (StateGame* game = StateGame::I()) game->UpdateBoosterUI();
  SimplePopup::OnExit(isAnim);
}
