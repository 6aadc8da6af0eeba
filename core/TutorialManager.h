#pragma once

#include <string>

#include "engine/tween/Tween.h"
#include "foundation/MonoSingleton.h"

// The guided first level (a fixed layout of four pairs, a hand that points at an
// object and then at its partner, an instruction line, praise after the first
// match) and the two booster tutorials of the fifth and tenth levels, which hold
// play until the player uses that booster. The hand, panels and overlay are drawn
// by the in-game screen; this keeps their state.
class TutorialManager : public MonoSingleton<TutorialManager> {
 public:
  void ShowTutAnimation1();
  void ShowTutAnimation2();
  void PlayAnimHand();
  void PlayAnimHand2();
  void PlayDelayAnimHand();
  void KillTutorialSequence();
  void StopDelayAnimationHand();
  void ResetTut();
  void EndTut();
  void CheckAndShowBoosterTut();
  void HighLightHint();
  void HighlightFreeze();
  void LowLightHint();
  void LowLightFreeze();
  void EndTutorialBoosterHint();
  void EndTutorialBoosterFreeze();
  void FadeInstruction(float to, float duration);

  bool IsTutorialBooster() const { return _isTutorialBooster; }
  bool IsStartTutorial() const { return isStartTutorial; }
  int TutorialIndex() const { return tutorialIndex; }

  bool isStartTutorial = false;
  int tutorialIndex = 0;

  // What the in-game screen draws.
  float TutInstructionAlpha = 0;
  bool TutInstructionVisible = false;
  std::string TextTutInstruction;
  // The string-table keys of the two instructions.
  std::string TutInstructionContent1 = "tutorial.instruction1";
  std::string TutInstructionContent2 = "tutorial.instruction2";
  float ComplimentAlpha = 0;
  bool HandVisible = false;
  int HandTargetIndex = -1;  // live-list position the hand points at
  bool HintHighlighted = false;
  bool FreezeHighlighted = false;

 private:
  void PointHandAt(int listIndex);

  bool _isTutorialBooster = false;
  engine::Sequence _sequence;
  engine::Sequence tutSequence;
  engine::Tween _tweenDelayAnimationHand;
};
