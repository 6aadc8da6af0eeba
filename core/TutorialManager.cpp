/*
 * Turns tutorial events into tweens that write the manager's plain fields. The object hand usually
 * comes through a delayed call, which looks at what is held when the delay ends and then has
 * PointHandAt set the target, move the marker and start the pulse. Fades of the instruction are
 * found again through the address of the field they write, the longer animations through stored
 * handles, so stopping the instruction can take both. The booster tutorials run apart from this,
 * on one pair of methods that take a hint-or-freeze flag. StopTutorial brings both halves back to
 * rest.
 */
#include "core/TutorialManager.h"

#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "ui/AudioSystem.h"
#include "ui/Localization.h"
#include "ui/ParticleHighlight.h"

using engine::DOTween;
using engine::Tween;
using engine::Vec2;

namespace {

GameLogicController* Logic() { return GameLogicController::I(); }

// A tween of one of the manager's plain fields.
template <class T>
Tween To(T& field, T to, float duration) {
  // Getter and setter hold a reference, so the field must outlive the tween. The tween has no
  // target yet: a caller that wants to kill it by target sets one.
  return DOTween::To<T>([&field] { return field; }, [&field](const T& v) { field = v; }, to, duration);
}

}  // namespace

// ------------------------------------------------------------------ the first level

void TutorialManager::FadeInstruction(float to, float duration) {
  // The field's address is the tween's target, so a new fade replaces a running one and the two
  // don't write the alpha in turns.
  DOTween::Kill(&TutInstructionAlpha);
  To(TutInstructionAlpha, to, duration).SetTarget(&TutInstructionAlpha);
}

void TutorialManager::ShowTutAnimation1() {
  TutInstructionVisible = true;
  // FadeInstruction sets only the end value, so the fade-in needs its start put to 0 here.
  TutInstructionAlpha = 0;
  TextTutInstruction = Tr(TutInstructionContent1);
  FadeInstruction(1, 0.3f);
  AudioSystem::playEffect("Correct", 1);
}

void TutorialManager::ShowTutAnimation2() {
  // Two kills, because the instruction can be driven from two places: an earlier run of this
  // sequence, and a separate FadeInstruction fade that is reached only by its address.
  tutSequence.Kill();
  DOTween::Kill(&TutInstructionAlpha);
  ComplimentAlpha = 0;
  ComplimentScale = 0;
  tutSequence = DOTween::NewSequence();
  // The steps add up to 2.5 s: instruction out 0.3, praise in 0.3 with its scale joined to the
  // fade, settling 0.2 and 0.1, a hold of 1, praise out 0.3, instruction in 0.3.
  tutSequence.Append(To(TutInstructionAlpha, 0.0f, 0.3f))
      .Append(To(ComplimentAlpha, 1.0f, 0.3f).OnStart([] { AudioSystem::playEffect("create_bonus", 1); }))
      .Join(To(ComplimentScale, 1.2f, 0.3f))
      .Append(To(ComplimentScale, 0.9f, 0.2f))
      .Append(To(ComplimentScale, 1.0f, 0.1f))
      .AppendInterval(1)
      .Append(To(ComplimentAlpha, 0.0f, 0.3f))
      .Append(To(TutInstructionAlpha, 1.0f, 0.3f).OnStart([this] {
        // The text changes as the last fade starts, while the alpha is 0, so the swap isn't seen.
        AudioSystem::playEffect("Correct", 1);
        TextTutInstruction = Tr(TutInstructionContent2);
      }))
      .SetTarget(static_cast<const engine::Object&>(*this));
}

void TutorialManager::PulseHand() {
  // With -1 loops the pulse runs until it is killed. A second one on top would fight over
  // HandScale, so the old one goes first.
  _sequence.Kill();
  _sequence = DOTween::NewSequence();
  _sequence.Append(To(HandScale, 0.9f, 0.3f))
      .Append(To(HandScale, 1.0f, 0.3f))
      .SetLoops(-1)
      .SetTarget(static_cast<const engine::Object&>(*this));
}

void TutorialManager::PointHandAt(int listIndex) {
  auto& list = Logic()->DragableObjects();
  // An index outside the list, such as 0 on an empty one, leaves the hand and its marker as they
  // were.
  if (listIndex < 0 || listIndex >= static_cast<int>(list.size())) return;
  HandVisible = true;
  HandTargetIndex = listIndex;
  HandScale = 1;
  if (ParticleHighlight* p = ParticleHighlight::I()) {
    p->SetPosition(list[static_cast<size_t>(listIndex)]->transform().position());
    p->Show();
  }
  PulseHand();
}

void TutorialManager::PlayAnimHand() {
  if (!isStartTutorial || tutorialIndex != 1) return;
  // With an object in hand the first object is no longer the one to point at, so the pending
  // delayed call is dropped as well.
  if (Logic()->CurrentDragableObject()) {
    StopDelayAnimationHand();
    return;
  }
  PointHandAt(0);
}

// Also gives -1 for an object that is held but no longer in the list, which PlayAnimHand2 treats
// like nothing held.
int TutorialManager::GetIndexOfObjectInTutorial(DragableObject* held) const {
  if (!held) return -1;
  auto& list = Logic()->DragableObjects();
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k] == held) return static_cast<int>(k);
  return -1;
}

// Points at the held object's partner: with object 2 held the hand goes to 3, with object 5 held
// it goes to 4.
void TutorialManager::PlayAnimHand2() {
  if (!isStartTutorial || tutorialIndex != 1) return;
  int i = GetIndexOfObjectInTutorial(Logic()->CurrentDragableObject());
  if (i < 0) return;
  // Pairs lie side by side in the list, and a match takes both out.
  PointHandAt(i % 2 == 0 ? i + 1 : i - 1);
}

void TutorialManager::PlayDelayAnimHand() {
  // Each call restarts the one-second wait. What is held is read when the wait ends, so an object
  // picked up or put down meanwhile decides which hand plays.
  _tweenDelayAnimationHand.Kill();
  _tweenDelayAnimationHand = DOTween::DelayedCall(1, [this] {
                               if (Logic()->CurrentDragableObject())
                                 PlayAnimHand2();
                               else
                                 PlayAnimHand();
                             }).SetTarget(static_cast<const engine::Object&>(*this));
}

void TutorialManager::KillTutorialSequence() { _sequence.Kill(); }

void TutorialManager::StopDelayAnimationHand() {
  _tweenDelayAnimationHand.Kill();
  _tweenDelayAnimationHand = {};
}

void TutorialManager::HideHand() {
  // The pulse isn't stopped here: it goes on writing HandScale until KillTutorialSequence or the
  // next PulseHand.
  HandVisible = false;
  HandTargetIndex = -1;
  if (ParticleHighlight* p = ParticleHighlight::I()) p->Hide();
}

void TutorialManager::ResetTut() {
  // The tweens are killed before the fields are written, or a running one would overwrite the rest
  // values on its next step.
  DOTween::Kill(&TutInstructionAlpha);
  DOTween::Kill(&ComplimentAlpha);
  tutSequence.Kill();
  TutInstructionVisible = false;
  TutInstructionAlpha = 0;
  ComplimentAlpha = 0;
  ComplimentScale = 1;
}

void TutorialManager::EndTut() {
  // The praise sequence ends with the instruction fading back in: a level cleared while
  // it plays would keep the instruction over the clear's popup. It ends here instead.
  if (tutSequence.IsActive()) {
    // Killing leaves the praise at whatever alpha it had reached, so a tween of its own takes it
    // to 0.
    tutSequence.Kill();
    DOTween::Kill(&ComplimentAlpha);
    To(ComplimentAlpha, 0.0f, 0.3f).SetTarget(&ComplimentAlpha);
  }
  FadeInstruction(0, 0.3f);
}

void TutorialManager::StopTutorial() {
  // Cleared first: from here on PlayAnimHand and PlayAnimHand2 return at once.
  isStartTutorial = false;
  KillTutorialSequence();
  StopDelayAnimationHand();
  HideHand();
  ResetTut();
  LowLightHint();
  LowLightFreeze();
  _isTutorialBooster = false;
}

void TutorialManager::OnApplicationPause(bool pause) {
  // A press cut short by leaving the app never gets its release: the hand it hid comes
  // back as after a release.
  if (!pause && isStartTutorial && tutorialIndex == 1 && !HandVisible) PlayDelayAnimHand();
}

// ------------------------------------------------------------------ booster tutorials

void TutorialManager::CheckAndShowBoosterTut() {
  // The stored level counts from 0, so 4 is the fifth level and 9 the tenth. A used flag of 1
  // keeps the tutorial from showing again.
  int level = engine::PlayerPrefs::GetInt("level", 0);
  if (level == 9 && engine::PlayerPrefs::GetInt("usedFreeze", 0) != 1)
    HighlightFreeze();
  else if (level == 4 && engine::PlayerPrefs::GetInt("usedHint", 0) != 1)
    HighLightHint();
}

void TutorialManager::ShowBoosterTut(bool hint) {
  _isTutorialBooster = true;
  (hint ? HintHighlighted : FreezeHighlighted) = true;
  overlayTween_.Kill();
  BoosterTutAlpha = 0;
  overlayTween_ = To(BoosterTutAlpha, 1.0f, 0.2f).SetTarget(static_cast<const engine::Object&>(*this));
  Vec2& offset = hint ? TutHandHintOffset : TutHandFreezeOffset;
  Tween& hand = hint ? hintHandTween_ : freezeHandTween_;
  hand.Kill();
  // The sweep must start from rest: restarted midway, the yoyo would swing between that midpoint
  // and the end.
  offset = {};
  hand = To(offset, hint ? HINT_HAND_SWEEP : FREEZE_HAND_SWEEP, 0.7f)
             .SetLoops(-1, engine::LoopType::Yoyo)
             .SetTarget(static_cast<const engine::Object&>(*this));
}

void TutorialManager::HideBoosterTut(bool hint) {
  (hint ? HintHighlighted : FreezeHighlighted) = false;
  // Both boosters share one dimming, so it goes only when neither button is highlighted any more.
  if (!HintHighlighted && !FreezeHighlighted) {
    overlayTween_.Kill();
    BoosterTutAlpha = 0;
  }
  (hint ? hintHandTween_ : freezeHandTween_).Kill();
  (hint ? TutHandHintOffset : TutHandFreezeOffset) = {};
}

void TutorialManager::HighLightHint() { ShowBoosterTut(true); }
void TutorialManager::HighlightFreeze() { ShowBoosterTut(false); }
void TutorialManager::LowLightHint() { HideBoosterTut(true); }
void TutorialManager::LowLightFreeze() { HideBoosterTut(false); }
void TutorialManager::OnTutorialBooster() { _isTutorialBooster = true; }

// HideBoosterTut leaves the flag behind IsTutorialBooster alone, so it is cleared here as a
// separate step.
void TutorialManager::EndTutorialBoosterHint() {
  LowLightHint();
  _isTutorialBooster = false;
}

void TutorialManager::EndTutorialBoosterFreeze() {
  LowLightFreeze();
  _isTutorialBooster = false;
}
