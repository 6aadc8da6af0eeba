#include "core/TutorialManager.h"

#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "ui/AudioSystem.h"
#include "ui/ParticleHighlight.h"
#include "ui/Localization.h"

using engine::DOTween;

namespace {
GameLogicController* Logic() { return GameLogicController::I(); }
}  // namespace

void TutorialManager::FadeInstruction(float to, float duration) {
  DOTween::Kill(&TutInstructionAlpha);
  DOTween::To<float>([this] { return TutInstructionAlpha; }, [this](const float& v) { TutInstructionAlpha = v; },
                     to, duration)
      .SetTarget(&TutInstructionAlpha);
}

void TutorialManager::ShowTutAnimation1() {
  TutInstructionVisible = true;
  TutInstructionAlpha = 0;
  TextTutInstruction = Tr(TutInstructionContent1);
  FadeInstruction(1, 0.3f);
  AudioSystem::playEffect("Correct", 1);
}

void TutorialManager::ShowTutAnimation2() {
  tutSequence.Kill();
  tutSequence = DOTween::NewSequence();
  auto fade = [](float& field, float to, float d) {
    return DOTween::To<float>([&field] { return field; }, [&field](const float& v) { field = v; }, to, d);
  };
  ComplimentAlpha = 0;
  tutSequence.Append(fade(TutInstructionAlpha, 0, 0.3f))
      .Append(fade(ComplimentAlpha, 1, 0.3f).OnStart([] { AudioSystem::playEffect("create_bonus", 1); }))
      .AppendInterval(0.3f + 1.0f)
      .Append(fade(ComplimentAlpha, 0, 0.3f))
      .Append(fade(TutInstructionAlpha, 1, 0.3f).OnStart([this] {
        AudioSystem::playEffect("Correct", 1);
        TextTutInstruction = Tr(TutInstructionContent2);
      }))
      .SetTarget(static_cast<const engine::Object&>(*this));
}

void TutorialManager::PointHandAt(int listIndex) {
  _sequence.Kill();
  _sequence = DOTween::NewSequence();
  HandVisible = true;
  HandTargetIndex = listIndex;
  auto& list = Logic()->DragableObjects();
  if (listIndex >= 0 && listIndex < static_cast<int>(list.size()))
    if (ParticleHighlight* p = ParticleHighlight::I()) {
      engine::Vec3 pos = list[static_cast<size_t>(listIndex)]->transform().position();
      p->SetPosition(pos);
      p->Show();
    }
}

void TutorialManager::PlayAnimHand() {
  if (!isStartTutorial || tutorialIndex != 1) return;
  if (Logic()->CurrentDragableObject()) {
    StopDelayAnimationHand();
    return;
  }
  PointHandAt(0);
}

void TutorialManager::PlayAnimHand2() {
  if (!isStartTutorial || tutorialIndex != 1) return;
  auto& list = Logic()->DragableObjects();
  int i = -1;
  for (size_t k = 0; k < list.size(); ++k)
    if (list[k] == Logic()->CurrentDragableObject()) i = static_cast<int>(k);
  if (i < 0) return;
  PointHandAt(i % 2 == 0 ? i + 1 : i - 1);
}

void TutorialManager::PlayDelayAnimHand() {
  _tweenDelayAnimationHand.Kill();
  _tweenDelayAnimationHand = DOTween::DelayedCall(1, [this] {
    if (Logic()->CurrentDragableObject())
      PlayAnimHand2();
    else
      PlayAnimHand();
  });
}

void TutorialManager::KillTutorialSequence() {
  _sequence.Kill();
  HandVisible = false;
}

void TutorialManager::StopDelayAnimationHand() {
  _tweenDelayAnimationHand.Kill();
  _tweenDelayAnimationHand = {};
}

void TutorialManager::ResetTut() {
  DOTween::Kill(&TutInstructionAlpha);
  tutSequence.Kill();
  TutInstructionVisible = false;
  TutInstructionAlpha = 0;
  ComplimentAlpha = 0;
}

void TutorialManager::EndTut() { FadeInstruction(0, 0.3f); }

void TutorialManager::CheckAndShowBoosterTut() {
  int level = engine::PlayerPrefs::GetInt("level", 0);
  if (level == 9 && engine::PlayerPrefs::GetInt("usedFreeze", 0) != 1)
    HighlightFreeze();
  else if (level == 4 && engine::PlayerPrefs::GetInt("usedHint", 0) != 1)
    HighLightHint();
}

void TutorialManager::HighLightHint() {
  _isTutorialBooster = true;
  HintHighlighted = true;
}

void TutorialManager::HighlightFreeze() {
  _isTutorialBooster = true;
  FreezeHighlighted = true;
}

void TutorialManager::LowLightHint() { HintHighlighted = false; }
void TutorialManager::LowLightFreeze() { FreezeHighlighted = false; }

void TutorialManager::EndTutorialBoosterHint() {
  LowLightHint();
  _isTutorialBooster = false;
}

void TutorialManager::EndTutorialBoosterFreeze() {
  LowLightFreeze();
  _isTutorialBooster = false;
}
