#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/MonoSingleton.h"

class DragableObject;

// The guided first level (a fixed layout of four pairs, a pulsing hand that points at an
// object and then at its partner, an instruction line, praise after the first match) and
// the two booster tutorials of the fifth and tenth levels, which dim the screen around
// the booster's button and hold play until the player uses that booster once.
//
// It keeps what is shown as plain state, animated by its tweens; the in-game screen draws
// it (the hand over the object it names, the instruction, the praise, the dimming, the
// booster hands and bubbles) and the highlight marker under the object is a particle
// effect of its own (ParticleHighlight).
//
// Whatever ends a level early — going home, a restore, a new level — ends the tutorial's
// showing with it (StopTutorial): no hand, dimming or held play is ever left behind.
class TutorialManager : public MonoSingleton<TutorialManager> {
 public:
  // How far the booster hands sweep from their rest (UI units), and where their bubbles sit.
  static constexpr engine::Vec2 HINT_HAND_SWEEP{-50, 0};
  static constexpr engine::Vec2 FREEZE_HAND_SWEEP{50, 0};
  static constexpr engine::Vec2 HINT_INSTRUCTION_OFFSET{-30, 30};
  static constexpr engine::Vec2 FREEZE_INSTRUCTION_OFFSET{70, 30};

  void ShowTutAnimation1();
  void ShowTutAnimation2();
  void PlayAnimHand();
  void PlayAnimHand2();
  void PlayDelayAnimHand();
  void KillTutorialSequence();
  void StopDelayAnimationHand();
  // Hides the object hand and its marker (a pointer down does).
  void HideHand();
  void ResetTut();
  void EndTut();
  void CheckAndShowBoosterTut();
  void HighLightHint();
  void HighlightFreeze();
  void LowLightHint();
  void LowLightFreeze();
  void OnTutorialBooster();
  void EndTutorialBoosterHint();
  void EndTutorialBoosterFreeze();
  // Position of the held object in the live list, -1 when nothing is held.
  int GetIndexOfObjectInTutorial(DragableObject* held) const;
  void FadeInstruction(float to, float duration);
  // Ends everything the tutorials show and the play they hold: the object hand and its
  // marker, the instruction and praise, a booster tutorial's dimming, hands and bubbles.
  void StopTutorial();

  void OnApplicationPause(bool pause) override;

  bool IsTutorialBooster() const { return _isTutorialBooster; }
  bool IsStartTutorial() const { return isStartTutorial; }
  int TutorialIndex() const { return tutorialIndex; }

  bool isStartTutorial = false;
  int tutorialIndex = 0;

  // ----- what the in-game screen draws
  // The instruction panel and its text.
  float TutInstructionAlpha = 0;
  bool TutInstructionVisible = false;
  std::string TextTutInstruction;
  // The string-table keys of the two instructions.
  std::string TutInstructionContent1 = "tutorial.instruction1";
  std::string TutInstructionContent2 = "tutorial.instruction2";
  // The praise after the first match.
  float ComplimentAlpha = 0;
  float ComplimentScale = 1;
  // The hand over an object of the field: the live-list position it points at, and its
  // pulse.
  bool HandVisible = false;
  int HandTargetIndex = -1;
  float HandScale = 1;
  // A booster tutorial: its button in front of the dimming, the dimming's alpha, the hand
  // sweeping from its rest by the offset, and the bubble.
  bool HintHighlighted = false;
  bool FreezeHighlighted = false;
  float BoosterTutAlpha = 0;
  engine::Vec2 TutHandHintOffset;
  engine::Vec2 TutHandFreezeOffset;
  std::string TutHintInstruction = "tutorial.hint";
  std::string TutFreezeInstruction = "tutorial.freeze";

 private:
  void PointHandAt(int listIndex);
  void PulseHand();
  void ShowBoosterTut(bool hint);
  void HideBoosterTut(bool hint);

  bool _isTutorialBooster = false;
  engine::Sequence _sequence;  // the object hand's pulse
  engine::Sequence tutSequence;
  engine::Tween _tweenDelayAnimationHand;
  engine::Tween overlayTween_;
  engine::Tween hintHandTween_, freezeHandTween_;
};
