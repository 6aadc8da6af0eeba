/*
 * Runs a popup that sells a bundle of one booster kind for coins. A purchase checks the balance,
 * spends and grants in one GameData call, then leaves the closing to coinPart, or closes at once
 * without it. callOnce_ bars a second purchase and closed_ a second close; OnEnter clears both, so
 * the popup can be shown again.
 */
#include "screens/BoosterShop.h"

#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/CoinPart.h"
#include "screens/ComboBar.h"
#include "screens/ShopBoosterData.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/analytics/GameEventLog.h"
#include "ui/LocalizedText.h"

namespace {
bool AddBoosters(::BoosterType kind, int amount) {
  switch (kind) {
    case BoosterType::Hint:
      return GameData::IncreaseHint(amount);
    case BoosterType::Freeze:
      return GameData::IncreaseFreeze(amount);
    case BoosterType::Magnet:
      return GameData::IncreaseMagnet(amount);
    case BoosterType::ExtraTime:
      return GameData::IncreaseExtraTime(amount);
  }
  return false;
}
}  // namespace

void BoosterShop::OnEnter(bool isAnim) {
  callOnce_ = false;
  closed_ = false;
  UpdateUI();
  SimplePopup::OnEnter(isAnim);
  if (_canvasGroup) _canvasGroup->alpha = 1;
}

void BoosterShop::UpdateUI() {
  if (coinPart) coinPart->UpdateCoinText();
  if (TextPrice) TextPrice->text = std::to_string(Price());
}

std::string BoosterShop::ItemName() const { return std::string("Shop") + ShopBoosterData::KindName(Kind()); }

std::string BoosterShop::EventName() const { return std::string("Buy") + ShopBoosterData::KindName(Kind()); }

void BoosterShop::TrackPurchase() const {
  GameEventLog::TrackBuyBooster(static_cast<int>(Kind()), true);
}

void BoosterShop::OnBuyClicked() {
  StateManager* states = StateManager::I();
  // TopPopup is compared with the object's name, so the two must match for a tap to count.
  if (callOnce_ || closed_ || IsClosing() || states->TopPopup() != gameObject().name()) return;
  int price = Price();
  // Leaving here keeps callOnce_ false, so the player can still buy after a visit to the coin
  // shop.
  if (GameData::GetGem() < price) {
    states->LoadPopup("Shop");
    return;
  }
  // The grant is passed in as a callback, so spending and granting share one result. On failure
  // nothing is tracked and the popup stays open for another try.
  if (!GameData::SpendCoins({price, ItemName(), EventName()}, [this] { return AddBoosters(Kind(), BUNDLE); })) {
    engine::Log::Error("The purchase could not be stored");
    return;
  }
  callOnce_ = true;
  TrackPurchase();
  // A weak reference, as the callback may run after this popup has been destroyed.
  engine::Ref<BoosterShop> self(this);
  auto close = [self] {
    if (self) self->Close();
  };
  if (coinPart)
    coinPart->IncreaseGemAndCallAction(-price, close);
  else
    close();
}

void BoosterShop::OnCloseClicked() {
  // The close button of a shop under the coin shop is covered; a close that still
  // arrives must not shut the coin shop in its place.
  if (closed_ || IsClosing() || StateManager::I()->TopPopup() != gameObject().name()) return;
  Close();
}

void BoosterShop::Close() {
  if (closed_) return;
  // Set before ExitPopUp, so a call that comes back in here returns at once.
  closed_ = true;
  StateManager* states = StateManager::I();
  states->ExitPopUp();
  ::BoosterType kind = Kind();
  // Hint and Freeze hand touch and the combo back to the running level; the other kinds return to
  // the booster selection.
  if (kind == BoosterType::Hint || kind == BoosterType::Freeze) {
    if (GameManager* gm = GameManager::I()) gm->SetDisableTouch(false);
    if (ComboBar* bar = ComboBar::I()) bar->ForceResumeCombo();
    if (StateGame* game = StateGame::I()) game->UpdateBoosterUI();
  } else {
    states->LoadPopup("StateBoosterSelect");
  }
}
