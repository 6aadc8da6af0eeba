/*
 * Runs the choice of pre-level boosters and the level start that follows it. The choice lives in
 * the preferences, not in the popup: SetActive writes it together with the matching look, and
 * StartLevel reads it back after the popup has been told to close. Each way out sets played_,
 * which blocks further taps until the next OnEnter. The static IsFromHome flag carries the close
 * button's state through a visit to a shop.
 */
#include "screens/StateBoosterSelection.h"

#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "screens/StateShopBooster.h"
#include "screens/StateShopSingle.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/TrackingManager.h"
#include "ui/LocalizedText.h"

#include <algorithm>
#include <string>

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;

namespace {
// Every kind but the magnet maps to the extra time key, as in Parts, so only those two kinds may
// be passed.
const char* KeyOf(BoosterType type) {
  return type == BoosterType::Magnet ? StateBoosterSelection::KEY_MAGNET_ACTIVE
                                     : StateBoosterSelection::KEY_TIME_ACTIVE;
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

bool StateBoosterSelection::IsMagnetActive() {
  return engine::PlayerPrefs::GetInt(KEY_MAGNET_ACTIVE, 0) == 1;
}
bool StateBoosterSelection::IsTimeActive() {
  return engine::PlayerPrefs::GetInt(KEY_TIME_ACTIVE, 0) == 1;
}

bool StateBoosterSelection::Unlocked(BoosterType type) {
  int level = GameData::GetCurrentLevel();
  // The stored level is one below the shown one: stored 14, shown as 15, is above 13 and unlocks
  // the magnet, while stored 13 does not.
  return type == BoosterType::Magnet ? level > MAGNET_UNLOCK_ABOVE : level > TIME_UNLOCK_ABOVE;
}

int StateBoosterSelection::Owned(BoosterType type) {
  // A damaged store may hold a negative count: it reads as none.
  return std::max(0, type == BoosterType::Magnet ? GameData::GetMagnet() : GameData::GetTimeBooster());
}

void StateBoosterSelection::OnEnter(bool isAnim) {
  // Copied because the static flag is cleared at the end of this method; the close button and the
  // back key go by the copy.
  fromHome_ = IsFromHome;
  if (ButtonClose) ButtonClose->SetActive(fromHome_);
  Localize(LevelText.get(), "common.level_title", std::max(0, GameData::GetCurrentLevel()) + 1);
  isAnimating_ = true;
  played_ = false;
  if (ButtonPlay) ButtonPlay->SetInteractable(true);
  // The delayed call may outlive the popup, so it holds a checked reference instead of a bare
  // this.
  engine::Ref<StateBoosterSelection> self(this);
  engine::DOTween::DelayedCall(durationIn, [self] {
    if (self) self->isAnimating_ = false;
  });
  for (BoosterType type : {BoosterType::Magnet, BoosterType::ExtraTime}) {
    PreBooster& p = Parts(type);
    bool unlocked = Unlocked(type);
    if (p.button) p.button->SetInteractable(unlocked);
    SetShown(p.UnlockedPart, unlocked);
    SetShown(p.LockedPart, !unlocked);
    // Also clears the stored choice, so StartLevel cannot spend a booster that is still locked.
    if (!unlocked) SetActive(type, false);
  }
  CheckHistoryAndUpdateUI();
  SimplePopup::OnEnter(isAnim);
  IsFromHome = false;
}

void StateBoosterSelection::CheckHistoryAndUpdateUI() {
  for (BoosterType type : {BoosterType::Magnet, BoosterType::ExtraTime}) {
    PreBooster& p = Parts(type);
    int owned = Owned(type);
    // No count is shown for none: the out-of-stock look says it.
    if (p.Quantity) {
      p.Quantity->text = owned > 0 ? std::to_string(owned) : "";
      // The count's badge goes with it.
      engine::Transform* badge = p.Quantity->transform().parent();
      (badge ? badge->gameObject() : p.Quantity->gameObject()).SetActive(owned > 0);
    }
    bool wanted = engine::PlayerPrefs::GetInt(KeyOf(type), 0) == 1;
    // This writes the store as well as the look: a choice whose stock has run out is switched off
    // here and stays off until the key is set again.
    SetActive(type, wanted && owned > 0 && Unlocked(type));
  }
}

void StateBoosterSelection::SetActive(BoosterType type, bool on) {
  PreBooster& p = Parts(type);
  engine::PlayerPrefs::SetInt(KeyOf(type), on ? 1 : 0);
  SetShown(p.ActivePart, on);
  // Exactly one of the three looks is shown: active, switched off with stock, or out of stock.
  bool outOfStock = Owned(type) <= 0;
  SetShown(p.DisactivePart, !on && !outOfStock);
  SetShown(p.OutOfStockPart, !on && outOfStock);
}

void StateBoosterSelection::OnMagnetClicked() { OnPreBoosterClicked(BoosterType::Magnet); }

void StateBoosterSelection::OnTimeBoosterClicked() { OnPreBoosterClicked(BoosterType::ExtraTime); }

void StateBoosterSelection::OnPreBoosterClicked(BoosterType type) {
  if (!Unlocked(type) || played_ || IsClosing()) return;
  if (Owned(type) > 0) {
    // Flips the stored choice: 1 turns it off, any other value turns it on.
    SetActive(type, engine::PlayerPrefs::GetInt(KeyOf(type), 0) != 1);
    return;
  }
  // The shop reopens this popup when it closes; opened from home, it keeps its close button.
  played_ = true;
  IsFromHome = fromHome_;
  StateManager::I()->ExitPopUp();
  StateShopBooster::BoosterType = type;
  StateManager::I()->LoadPopup("StateShopBooster");
}

void StateBoosterSelection::OnBuyMoreClicked(BoosterType type) {
  if (!Unlocked(type) || played_ || IsClosing()) return;
  played_ = true;
  // OnEnter cleared the flag, so it is set again for the reopening; without this the popup would
  // come back without its close button.
  IsFromHome = fromHome_;
  StateManager::I()->ExitPopUp();
  StateShopBooster::BoosterType = type;
  StateManager::I()->LoadPopup(StateShopSingle::PopupName(type));
}

void StateBoosterSelection::OnKeyBack() {
  if (fromHome_) OnCloseClicked();
}

void StateBoosterSelection::OnCloseClicked() {
  if (!fromHome_ || played_ || IsClosing()) return;
  played_ = true;
  StateManager::I()->ExitPopUp();
}

void StateBoosterSelection::OnPlayClicked() {
  // One level start per opening, however often Play is tapped while the popup leaves.
  if (isAnimating_ || played_ || IsClosing()) return;
  played_ = true;
  StateManager::I()->ExitPopUpAll();
  // No interstitial comes before the very first level (stored level 0), whatever the pacing says.
  if (!AdsLimiter::CanShowInter(AdsLimitType::Normal) || GameData::GetCurrentLevel() == 0) {
    StartLevel();
    return;
  }
  // The level starts whether or not the ad was shown. The callback captures nothing, so it does
  // not depend on the popup still being there.
  Pelorin::Ads::AdsManager::I()->ShowInterstitial(
      [](bool) { engine::DOTween::DelayedCall(0.1f, [] { StartLevel(); }); }, "StartNewLevel",
      true);
}

void StateBoosterSelection::StartLevel() {
  // A stored choice without a booster to pay for it starts without it.
  if (IsMagnetActive()) {
    // The key stays 1 after a booster is spent, so the next level uses another one: with two
    // magnets and the choice on, two starts take both, and the third clears the key.
    if (GameData::GetMagnet() > 0) {
      TrackingManager::I()->TrackEvent("startWithMagnet");
      GameData::IncreaseMagnet(-1);
    } else {
      engine::PlayerPrefs::SetInt(KEY_MAGNET_ACTIVE, 0);
    }
  }
  if (IsTimeActive()) {
    if (GameData::GetTimeBooster() > 0) {
      TrackingManager::I()->TrackEvent("startWithExtraTime");
      GameData::IncreaseExtraTime(-1);
    } else {
      engine::PlayerPrefs::SetInt(KEY_TIME_ACTIVE, 0);
    }
  }
  StateManager* states = StateManager::I();
  // Looked up by name because this method is static; OnEnter makes the button tappable again.
  if (auto* self =
          dynamic_cast<StateBoosterSelection*>(states->FindPopupByName("StateBoosterSelect")))
    if (self->ButtonPlay) self->ButtonPlay->SetInteractable(false);
  if (ClockController* clock = ClockController::I()) clock->_Reset();
  // A restart keeps the count, a fresh start clears it, in both cases before the level is built.
  if (!OpenWhenRestart) GameLogicController::ObjectCountToSubtract = 0;
  if (GameManager* gm = GameManager::I()) gm->StartNewLevel(OpenWhenRestart);
  // Cleared only after both uses above, so that the next start counts as fresh unless a popup sets
  // it again.
  OpenWhenRestart = false;
  // A restart from the in-game screen is already in this state and does not load it again.
  if (states->CurrentStateName() != "Game") states->LoadState("Game");
  // Fetched after the state is loaded, and missing only if the screen has no instance; the level
  // has been started by then.
  StateGame* game = StateGame::I();
  if (!game) return;
  if (GameData::GetCurrentLevel() > 0) game->ShowTimeProgress();
  game->UpdateLevelText();
  game->UpdateBoosterUI();
}
