/*
 * Plays the chest opening and hands the stored reward to the player. OnEnter copies the pending
 * reward into reward_, which ShowChest and ShowReward read, so it has to be filled before either
 * runs. Input stays blocked until the reward has grown to full size. OnClaimClick then claims from
 * GameData rather than from reward_, and the home screen's coin animation uses the amounts
 * actually granted.
 */
#include "screens/StateOpenChest.h"

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "foundation/Utilities.h"
#include "screens/CoinPart.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/analytics/GameEventLog.h"
#include "ui/AudioSystem.h"

#include <string>

using engine::DOTween;

namespace {

void Shown(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The slot holding a text: the text's parent object.
engine::GameObject* SlotOf(const engine::Ref<engine::Text>& text) {
  if (!text || !text->transform().parent()) return nullptr;
  return &text->transform().parent()->gameObject();
}

// Moves the slot sideways only; its height in the layout is kept. A null slot, as SlotOf returns
// for a missing text or parent, is ignored.
void PlaceSlot(engine::GameObject* slot, bool shown, float x) {
  if (!slot) return;
  slot->SetActive(shown);
  if (auto* rect = slot->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

void StateOpenChest::ShowChest(bool open) {
  if (!ImageChest) return;
  const char* name = reward_.isStarChest ? (open ? "star_chest_open" : "star_chest") : (open ? "chest_open" : "chest");
  ImageChest->sprite = engine::SpriteLibrary::Default().Get(name);
}

void StateOpenChest::OnEnter(bool isAnim) {
  SimplePopup::OnEnter(isAnim);
  claimed_ = false;
  auto pending = GameData::GetPendingChestReward();
  reward_ = pending ? *pending : ChestReward{};
  // Without a pending reward the numbers are all defaults, but the chest still takes the look the
  // home screen asked for through IsStarChest.
  reward_.isStarChest = pending ? pending->isStarChest : IsStarChest;
  if (!pending) engine::Log::Warning("OpenChest opened with no reward pending");
  IsStarChest = reward_.isStarChest;
  ShowChest(false);
  if (CanvasGroupReward) CanvasGroupReward->transform().SetLocalScale({0, 0, 0});
  // Claim waits for the reward to be shown.
  if (_canvasGroup) _canvasGroup->blocksRaycasts = false;
  engine::Ref<StateOpenChest> self(this);
  if (ImageChest) {
    engine::Transform& chest = ImageChest->transform();
    // A punch cut short could leave the chest squashed, so the old tween is stopped and the scale
    // reset before the new one.
    engine::DOKill(chest);
    chest.SetLocalScale({1, 1, 1});
    engine::DOPunchScale(chest, {0, -0.3f, 0}, 0.3f, 10, 1).SetDelay(PUNCH_DELAY);
  }
  // The picture changes at 0.65 s, in the middle of the punch that runs from 0.5 to 0.8 s. The
  // reward then grows for 0.2 s, so Claim becomes usable at about 0.85 s.
  DOTween::DelayedCall(OPEN_DELAY, [self] {
    if (!self) return;
    AudioSystem::playEffect("Decide", 1);
    self->ShowChest(true);
    if (self->CanvasGroupReward) {
      engine::DOScale(self->CanvasGroupReward->transform(), 1.0f, 0.2f).OnComplete([self] {
        if (self && self->_canvasGroup) self->_canvasGroup->blocksRaycasts = true;
      });
    } else if (self->_canvasGroup) {
      // With no reward row there is no tween to wait for; input must be released here or the popup
      // could not be left.
      self->_canvasGroup->blocksRaycasts = true;
    }
  }).SetTarget(static_cast<const engine::Object&>(*this));
  ZembraLibs::Utilities::PlayAnimationById(LIGHT_TWEEN_ID);
  ShowReward();
}

// Each slot shows one icon and one amount: hint goes before freeze, and magnet before extra time.
// A reward with hint 0 and freeze 2 shows the freeze icon with "+2". A pair whose sum is 0 hides
// its slot.
void StateOpenChest::ShowReward() {
  if (TextCoinQuanlity) TextCoinQuanlity->text = "+" + std::to_string(reward_.coins);
  bool first = reward_.hint + reward_.freeze > 0;
  bool second = reward_.magnet + reward_.extraTime > 0;
  Shown(Hint, reward_.hint > 0);
  Shown(Freeze, reward_.hint == 0 && reward_.freeze > 0);
  Shown(Magnet, reward_.magnet > 0);
  Shown(ExtraTime, reward_.magnet == 0 && reward_.extraTime > 0);
  if (TextHintQuanlity) TextHintQuanlity->text = "+" + std::to_string(reward_.hint + reward_.freeze);
  if (TextFreezeQuanlity) TextFreezeQuanlity->text = "+" + std::to_string(reward_.magnet + reward_.extraTime);
  bool both = first && second;
  // Two slots sit at -197.5 and 197.5, the middles of the two halves of the 790 wide row; a single
  // slot is centred in the narrower row.
  PlaceSlot(SlotOf(TextHintQuanlity), first, both ? -ROW_WIDTH_TWO / 4 : 0);
  PlaceSlot(SlotOf(TextFreezeQuanlity), second, both ? ROW_WIDTH_TWO / 4 : 0);
  if (CanvasGroupReward)
    CanvasGroupReward->SetSizeDelta({both ? ROW_WIDTH_TWO : ROW_WIDTH_ONE, CanvasGroupReward->sizeDelta().y});
}

void StateOpenChest::OnExit(bool isAnim) {
  // The light is stopped half a second later. The call captures nothing, so it does not depend on
  // the popup still existing.
  DOTween::DelayedCall(0.5f, [] { ZembraLibs::Utilities::StopAnimationById(LIGHT_TWEEN_ID); });
  SimplePopup::OnExit(isAnim);
}

void StateOpenChest::OnClaimClick() {
  if (claimed_ || IsClosing()) return;
  claimed_ = true;
  auto granted = GameData::ClaimPendingChestReward();
  StateManager* states = StateManager::I();
  // The popup closes before the result is checked, so a failed claim does not trap the player
  // here; it only skips the coin animation and the tracking.
  states->ExitPopUp();
  if (!granted) {
    engine::Log::Error("The chest's reward could not be granted");
    return;
  }
  if (StateHome* home = states->stateHome.get(); home && home->coinPart) {
    // The counter counts up from the balance before the reward.
    if (home->CoinQuanlity) home->CoinQuanlity->text = std::to_string(GameData::GetGem() - granted->coins);
    // GetGem already includes the reward here: a balance of 150 after a grant of 50 sets the
    // counter to 100 before the coins fly.
    home->coinPart->DoAnimIncreaseGem(granted->coins, &home->transform());
  }
  GameEventLog::TrackClaimChest(granted->isStarChest);
}
