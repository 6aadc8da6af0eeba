/*
 * Plays the progress bar's last step and decides which popup comes next. OnEnter unlocks the pack
 * first, then starts the tweens, so the animation only illustrates a result already held in
 * unlocked_. The delayed call at the end reads unlocked_ to choose between "NewPack" and "Clear".
 */
#include "screens/StateNewPackProgress.h"

#include "core/GameManager.h"
#include "core/ObjectLoader.h"
#include "data/NewPackController.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/StateClear.h"
#include "screens/StateManager.h"
#include "ui/LocalizedText.h"

#include <algorithm>

using engine::DOTween;

void StateNewPackProgress::Start() {
  if (ProgressParent) ProgressParent->SetSizeDelta({STRIP_WIDTH, 0});
}

void StateNewPackProgress::SetProgress(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (ProgressImage) ProgressImage->SetFillAmount(value);
  // The text is rounded from the clamped value, so bar and percentage stay within 0 to 100
  // together.
  Localize(ProgressText.get(), "new_pack_progress.percent", StateClear::Nearest(static_cast<double>(value) * 100));
}

void StateNewPackProgress::OnEnter(bool isAnim) {
  if (_canvasGroup) _canvasGroup->alpha = 1;
  SimplePopup::OnEnter(isAnim);
  int p = NewPackController::GetLevelProgressUnlockPack();
  // At least 1, because it divides below.
  int needed = std::max(1, NewPackController::LevelsToUnlockNewPack());
  // The bar runs from the previous level's share to the current one: with p 5 of 5 it goes from 80
  // to 100 %. With p 0 the start is negative and SetProgress clamps it to 0.
  float from = static_cast<float>(p - 1) / static_cast<float>(needed);
  float to = static_cast<float>(p) / static_cast<float>(needed);
  SetProgress(from);
  if (ProgressParent) {
    engine::DOKill(*ProgressParent);
    ProgressParent->SetSizeDelta({STRIP_WIDTH, 0});
    engine::DOSizeDelta(*ProgressParent, {STRIP_WIDTH, STRIP_HEIGHT}, 0.3f);
  }
  // The bar's fade waits 0.3 s, exactly the time the strip takes to unroll.
  if (ProgressCvg) {
    engine::DOKill(*ProgressCvg);
    ProgressCvg->alpha = 0;
    engine::DOFade(*ProgressCvg, 1, 0.3f).SetDelay(0.3f);
  }
  // Cleared on each opening, as a name left from an earlier one would lead to "NewPack" again.
  unlocked_.clear();
  if (to >= 1 && NewPackController::HasPackToUnlock()) {
    GameManager* gm = GameManager::I();
    unlocked_ = NewPackController::UnlockNextPack(gm ? gm->CurrentLevel() : 0);
    if (!unlocked_.empty())
      if (ObjectLoader* loader = ObjectLoader::I()) loader->UpDateTempPrefabs(unlocked_);
  }
  engine::Ref<StateNewPackProgress> self(this);
  // The fill ends 2.0 s after entry, which leaves 0.2 s at the final value before the next popup.
  DOTween::Float(from, to, FILL_DURATION, [self](float v) {
    if (self) self->SetProgress(v);
  })
      .SetDelay(FILL_DELAY)
      .SetTarget(static_cast<const engine::Object&>(*this));
  DOTween::DelayedCall(NEXT_DELAY, [self] {
    // If the popup is already closing, ExitPopUp must not be called a second time from here.
    if (!self || self->IsClosing()) return;
    StateManager* states = StateManager::I();
    states->ExitPopUp();
    // Nothing new to show: the clear popup, with the look of every pack unlocked when so.
    states->LoadPopup(self->unlocked_.empty() ? "Clear" : "NewPack");
  }).SetTarget(static_cast<const engine::Object&>(*this));
}

void StateNewPackProgress::OnExit(bool isAnim) {
  SimplePopup::OnExit(isAnim);
}
