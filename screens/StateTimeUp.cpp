/*
 * Offers a way on when the level's time has run out: a rewarded video, a payment in coins, or
 * giving up. OnEnter resets the flags and lays out the options from remote settings, and Refresh
 * then keeps the video buttons and the countdown current. A video or a payment that succeeds
 * closes the popup and calls ContinueLevel; a declined video or a final "no thanks" leads to the
 * "Fail" popup. choiceMade_ marks that the outcome is settled and videoPending_ that a video is
 * running, and the click handlers ignore taps while either is set. The video for coins is
 * separate: it settles nothing and leaves the popup open.
 */
#include "screens/StateTimeUp.h"

#include "core/GameManager.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "data/TimeFromEventHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/CoinPart.h"
#include "screens/DailyAllowance.h"
#include "screens/RewardedVideo.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/NoInternetController.h"
#include "ui/AudioSystem.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <string>

using Pelorin::Ads::AdsManager;

namespace {
void Shown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Shown(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
// The price comes from the remote settings; a negative one counts as 0, so a continue cannot add
// coins.
int Price() { return std::max(0, FirebaseRemoteConfigMgr::coinToContinue); }
}  // namespace

void StateTimeUp::OnEnter(bool isAnim) {
  // Left set from the last opening, this flag would make the buttons ignore each tap.
  choiceMade_ = false;
  videoPending_ = false;
  timer_ = 0;
  UpdateUI();
  GameEventLog::TrackTimeUp();
  SimplePopup::OnEnter(isAnim);
  Refresh();
}

void StateTimeUp::OnExit(bool isAnim) {
  // CoinLayout may have hidden the banner, so leaving the popup brings it back.
  AdsManager::I()->ShowBanner();
  if (NoInternetController* n = NoInternetController::I()) n->ShowBannerBackgroud();
  SimplePopup::OnExit(isAnim);
}

void StateTimeUp::UpdateUI() {
  if (rtPanel60Seconds) rtPanel60Seconds->gameObject().SetActive(true);
  Shown(NoVideoText, false);
  if (engine::CanvasGroup* g = canvasGroupButtonNoThanks.get()) {
    // A fade still running from before would overwrite the alpha set next. The button then stays
    // invisible and deaf to taps for NO_THANKS_DELAY, and takes taps as soon as its fade-in
    // begins.
    engine::DOKill(*g);
    g->alpha = 0;
    g->blocksRaycasts = false;
    engine::Ref<engine::CanvasGroup> ref(g);
    engine::DOTween::DelayedCall(NO_THANKS_DELAY, [ref] {
      if (!ref) return;
      ref->blocksRaycasts = true;
      engine::DOFade(*ref, 1, 0.3f);
    }).SetTarget(static_cast<const engine::Object&>(*this));
  }
  if (rtLoseStar) {
    rtLoseStar->gameObject().SetActive(false);
    engine::DOKill(*rtLoseStar);
    // The full height is noted once, before the panel is folded to 0. Read again on a later
    // opening, it could be the folded height, and the panel would have nothing to unfold to.
    if (rtLoseStarHeight == 0) rtLoseStarHeight = rtLoseStar->sizeDelta().y;
    rtLoseStar->SetSizeDelta({rtLoseStar->sizeDelta().x, 0});
  }
  UpdateVideoCoinCount();
  for (auto& t : TextCoinToContinues)
    if (t) t->text = std::to_string(Price());
  LayoutContinueOptions();
  UpdateCoinText();
  if (_canvasGroup) _canvasGroup->alpha = 1;
}

// Two remote settings choose the layout. With optionLimitVideoContinue at 0 the video continue is
// offered once a day, at 1 without that limit, and any other value leads to CoinLayout.
// continueWithTwoOption adds the coin button beside the video, which then moves from x 0 to -190
// to make room.
void StateTimeUp::LayoutContinueOptions() {
  Shown(FreePart, false);
  Shown(CoinPart_, false);
  bool two = FirebaseRemoteConfigMgr::continueWithTwoOption;
  // The video continue stands alone in the middle, or beside the coin continue.
  if (VideoContinue)
    if (auto* r = VideoContinue->gameObject().GetComponent<engine::RectTransform>())
      r->SetAnchoredPosition({two ? -190.0f : 0.0f, r->anchoredPosition().y});
  auto backgroundY = [this](float y) {
    if (RBackground) RBackground->SetAnchoredPosition({RBackground->anchoredPosition().x, y});
  };
  switch (FirebaseRemoteConfigMgr::optionLimitVideoContinue) {
    case 0:
      // OnVideoRewardClicked records "dailyFree" after a paid continue, so for the rest of that
      // day this case falls back to the coin layout.
      if (!DailyAllowance::AvailableToday("dailyFree")) {
        CoinLayout();
        return;
      }
      Shown(DailyFreeBanner, true);
      Shown(FreePart, true);
      Shown(VideoReward.get(), false);
      backgroundY(BACKGROUND_Y_TWO_OPTIONS);
      Shown(ButtonCoinContinueFreePart.get(), two);
      return;
    case 1:
      Shown(DailyFreeBanner, false);
      Shown(FreePart, true);
      Shown(VideoReward.get(), false);
      Shown(ButtonCoinContinueFreePart.get(), two);
      backgroundY(two ? BACKGROUND_Y_TWO_OPTIONS : BACKGROUND_Y_ONE_OPTION);
      return;
    default:
      CoinLayout();
  }
}

// The layout without a video continue: the coin part, together with the video that earns coins
// towards the price.
void StateTimeUp::CoinLayout() {
  if (RBackground)
    RBackground->SetAnchoredPosition({RBackground->anchoredPosition().x, BACKGROUND_Y_ONE_OPTION});
  AdsManager::I()->HideBanner();
  if (NoInternetController* n = NoInternetController::I()) n->HideBannerBackground();
  Shown(CoinPart_, true);
  Shown(VideoReward.get(), true);
}

void StateTimeUp::Update() {
  if (!Canvas() || !Canvas()->enabled()) return;
  // Unscaled time, so the buttons and the countdown stay current even if the game is paused behind
  // the popup.
  timer_ += engine::Time::unscaledDeltaTime();
  if (timer_ < REFRESH_INTERVAL) return;
  timer_ = 0;
  Refresh();
}

void StateTimeUp::Refresh() {
  bool ready = AdsManager::I()->IsRewardAvailable();
  // A new day has begun for the coin videos, so the old count goes before the number left is read.
  if (DailyAllowance::AvailableToday("VideoCoin"))
    engine::PlayerPrefs::DeleteKey(DailyAllowance::KEY_VIDEO_COIN_COUNT);
  int left = DailyAllowance::VideoCoinsLeft();
  // The continue video wakes whenever a video is ready, whatever the coin videos did.
  if (VideoContinue) VideoContinue->SetInteractable(ready && !videoPending_);
  // Unlike the continue video, this one also needs some of the day's allowance left.
  if (VideoReward) VideoReward->SetInteractable(ready && left > 0 && !videoPending_);
  Shown(VideoCoinCount.get(), left > 0);
  Shown(VideoTimeText.get(), left <= 0);
  Shown(ActivePart, left > 0);
  Shown(InactivePart, left <= 0);
  if (left <= 0 && VideoTimeText)
    VideoTimeText->text = DailyAllowance::Countdown(TimeFromEventHelper::TimeToNewDay("VideoCoin"));
}

void StateTimeUp::UpdateCoinText() {
  if (CoinValue) CoinValue->text = std::to_string(std::max(0, GameData::GetGem()));
}

void StateTimeUp::UpdateVideoCoinCount() {
  if (VideoCoinCount) VideoCoinCount->text = Tr("timeup.videos_left", DailyAllowance::VideoCoinsLeft());
}

// The height doubles as the panel's state: UpdateUI folds it to 0 and OnNoThanksClicked unfolds
// it. That is how OnNoThanksClicked tells the second tap from the first.
bool StateTimeUp::LoseStarPanelOpen() const { return rtLoseStar && rtLoseStar->sizeDelta().y != 0; }

void StateTimeUp::ContinueLevel() {
  if (GameManager* gm = GameManager::I()) gm->OnContinue();
  AudioSystem::playEffect("Update Cut", 1);
}

// This video pays for the continue itself; the one for coins is OnVideoClicked. If it could not be
// shown, the choice stays open and a notice appears. If it was declined, the level is lost, and if
// it was rewarded, the level goes on.
void StateTimeUp::OnVideoRewardClicked() {
  if (choiceMade_ || videoPending_ || IsClosing()) return;
  engine::Ref<StateTimeUp> self(this);
  videoPending_ = true;
  RewardedVideo::Show("MoreTime", [self](RewardedVideo::Outcome outcome) {
    if (!self) return;
    self->videoPending_ = false;
    if (outcome == RewardedVideo::Outcome::NotShown) {
      Shown(self->NoVideoText, true);
      self->Refresh();
      return;
    }
    // Set before the popup closes, so that taps during its exit are ignored.
    self->choiceMade_ = true;
    StateManager::I()->ExitPopUp();
    if (outcome == RewardedVideo::Outcome::Declined) {
      StateManager::I()->LoadPopup("Fail");
      return;
    }
    self->ContinueLevel();
    TimeFromEventHelper::OnEventExecute("dailyFree");
    GameEventLog::TrackContinue(false);
  });
}

void StateTimeUp::OnCoinClicked() {
  if (choiceMade_ || videoPending_ || IsClosing()) return;
  int price = Price();
  // Too few coins: the shop opens on top and choiceMade_ stays false, so the player can come back
  // and pay.
  if (GameData::GetGem() < price) {
    StateManager::I()->LoadPopup("Shop");
    return;
  }
  // A payment that fails leaves the choice open as well, with no continue granted.
  if (!GameData::SpendCoins({price, "Continue", "TimeUp"})) return;
  choiceMade_ = true;
  TrackingManager::I()->TrackEvent("CoinContinue");
  StartCoroutine(CountDownAndContinue(price));
  GameEventLog::TrackContinue(true);
}

engine::Routine StateTimeUp::CountDownAndContinue(int price) {
  StateManager* states = StateManager::I();
  // Held until the level runs again: no touch lands between the payment and the continue.
  states->HoldShield();
  // The coins are already spent here, so the starting number is rebuilt from the balance: 50 left
  // after a price of 100 counts down from 150, shows 100 halfway and ends at 50.
  int balance = GameData::GetGem();
  int from = balance + price;
  float t = 0;
  while (t < COUNT_DOWN) {
    float k = std::clamp(t / COUNT_DOWN, 0.0f, 1.0f);
    if (CoinValue)
      CoinValue->text = std::to_string(
          std::max(0, static_cast<int>(static_cast<float>(from) - static_cast<float>(price) * k)));
    co_await engine::NextFrame();
    t += engine::Time::unscaledDeltaTime();
  }
  // The loop can end just short of the last step, so the label is set to the stored balance.
  UpdateCoinText();
  co_await engine::WaitRealSeconds(0.1f);
  states->ExitPopUp();
  ContinueLevel();
  states->ReleaseShield();
}

void StateTimeUp::OnNoThanksClicked() {
  if (choiceMade_ || videoPending_ || IsClosing()) return;
  int stars = StateGame::I() ? StateGame::I()->StarCount : 0;
  // Giving up takes two taps when there are stars to lose: the first unfolds the panel that shows
  // them, the second ends the level. With no stars the first tap ends it.
  if (LoseStarPanelOpen() || stars <= 0) {
    choiceMade_ = true;
    StateManager::I()->ExitPopUp();
    StateManager::I()->LoadPopup("Fail");
    TrackingManager::I()->TrackEvent("GAME_OVER");
    return;
  }
  AudioSystem::playEffect("GameOver", 1);
  if (textStarLoseQuantity)
    textStarLoseQuantity->text = "<sprite name=\"KVB5_StarSad\">" + std::to_string(stars);
  if (rtPanel60Seconds) rtPanel60Seconds->gameObject().SetActive(false);
  if (rtLoseStar) {
    engine::RectTransform* r = rtLoseStar.get();
    r->gameObject().SetActive(true);
    r->SetSizeDelta({r->sizeDelta().x, 0});
    engine::DOSizeDelta(*r, {r->sizeDelta().x, rtLoseStarHeight}, 0.3f).SetEase(engine::Ease::OutBack);
  }
  if (engine::CanvasGroup* g = canvasGroupButtonNoThanks.get()) {
    // Deaf for the 0.3 s in which the panel unfolds, so a quick double tap cannot end the level
    // before the player sees what is lost.
    g->blocksRaycasts = false;
    engine::Ref<engine::CanvasGroup> ref(g);
    engine::DOTween::DelayedCall(0.3f, [ref] {
      if (ref) ref->blocksRaycasts = true;
    }).SetTarget(static_cast<const engine::Object&>(*this));
  }
}

void StateTimeUp::OnVideoClicked() {
  if (videoPending_ || choiceMade_ || IsClosing() || DailyAllowance::VideoCoinsLeft() <= 0) return;
  videoPending_ = true;
  engine::Ref<StateTimeUp> self(this);
  RewardedVideo::Show("FreeCoinShop", [self](RewardedVideo::Outcome outcome) {
    if (!self) return;
    self->videoPending_ = false;
    // A video that was declined and one that could not be shown are treated alike: no coins, and
    // the button wakes again if a video is ready.
    if (outcome != RewardedVideo::Outcome::Rewarded) {
      self->Refresh();
      return;
    }
    GameData::IncreaseGem(VIDEO_COINS, "Unknown");
    if (self->coinPart) self->coinPart->DoAnimIncreaseGem(VIDEO_COINS, &self->transform());
    // Recorded before the Refresh below, which would otherwise still find the day's event open and
    // delete the count.
    TimeFromEventHelper::OnEventExecute("VideoCoin");
    // The videos already used plus this one: with 7 of 10 left, 10 - 7 + 1 stores 4.
    engine::PlayerPrefs::SetInt(
        DailyAllowance::KEY_VIDEO_COIN_COUNT,
        DailyAllowance::VIDEO_COINS_PER_DAY - DailyAllowance::VideoCoinsLeft() + 1);
    self->UpdateVideoCoinCount();
    self->Refresh();
  });
}
