/*
 * Derives the look of both chests from GameData and opens them while the home screen is in front.
 * A tap and Update lead to the same popup: the tap draws and stores a new reward, while Update
 * picks up one already stored. OpenChest refuses while such a reward is pending, so a new draw
 * cannot replace it.
 */
#include "screens/HomeChests.h"

#include "data/ChestReward.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "screens/StateOpenChest.h"

#include <algorithm>
#include <string>

bool HomeChests::IsStarChestReady() { return GameData::GetStarChestProgress() >= GameData::STAR_CHEST_MAX; }

// The level counts from 0, hence the + 1: with an interval of 5 and chest 1 next, level 4 is the
// first that is ready. The wide type keeps the sum and the product from overflowing an int.
bool HomeChests::IsLevelChestReady() {
  return static_cast<long long>(GameData::GetCurrentLevel()) + 1 >=
         static_cast<long long>(GameData::GetLevelChestRewardNext()) * GameData::LEVEL_CHEST_INTERVAL;
}

float HomeChests::LevelChestFill(int level, int next) {
  // The + 6 puts the first level of a block at 1/5 and the last at 5/5: for chest 1, level 0 gives
  // 0.2 and level 4 gives 1, just when IsLevelChestReady turns true.
  double fill = (static_cast<double>(level) - static_cast<double>(next) * GameData::LEVEL_CHEST_INTERVAL + 6) /
                GameData::LEVEL_CHEST_INTERVAL;
  return static_cast<float>(std::clamp(fill, 0.0, 1.0));
}

void HomeChests::ShowChest(bool ready, engine::Button* button, engine::GameObject* incomplete,
                           engine::GameObject* complete, engine::RectTransform* image, engine::Tween& pulse) {
  // A pulse loops without end, so the old one is stopped before another starts, and the scale is
  // reset because it may have stopped at any size.
  pulse.Kill();
  if (image) {
    engine::DOKill(image->transform());
    image->transform().SetLocalScale({1, 1, 1});
    if (ready)
      pulse = engine::DOScale(image->transform(), PULSE_SCALE, PULSE_DURATION)
                  .SetLoops(-1, engine::LoopType::Yoyo);
  }
  if (button) button->SetInteractable(ready);
  if (incomplete) incomplete->SetActive(!ready);
  if (complete) complete->SetActive(ready);
}

void HomeChests::UpdateProgressChest() {
  int level = std::max(0, GameData::GetCurrentLevel());
  int next = GameData::GetLevelChestRewardNext();
  int stars = std::clamp(GameData::GetStarChestProgress(), 0, GameData::STAR_CHEST_MAX);
  // Level 2 with chest 1 next reads "3/5". A chest left unopened can read "8/5" at level 7, while
  // its bar stays full.
  if (TextLevelChestProgress)
    TextLevelChestProgress->text =
        std::to_string(level + 1) + "/" + std::to_string(static_cast<long long>(next) * GameData::LEVEL_CHEST_INTERVAL);
  if (TextStarChestProgress)
    TextStarChestProgress->text = std::to_string(stars) + "/" + std::to_string(GameData::STAR_CHEST_MAX);
  if (ImageProgressLevel) ImageProgressLevel->SetFillAmount(LevelChestFill(level, next));
  if (ImageProgressStar)
    ImageProgressStar->SetFillAmount(static_cast<float>(stars) / GameData::STAR_CHEST_MAX);
  ShowChest(IsStarChestReady(), ButtonStarChest.get(), StarChestInconpletePart.get(),
            StarChestCompletePart.get(), StarChestImage.get(), SequenceStarChest);
  ShowChest(IsLevelChestReady(), ButtonLevelChest.get(), LevelChestIncompletePart.get(),
            LevelChestCompletePart.get(), LevelChestImage.get(), SequenceLevelChest);
}

void HomeChests::StopPulses() {
  // The images keep the size at which the pulse stopped until ShowChest sets it back to 1.
  SequenceStarChest.Kill();
  SequenceLevelChest.Kill();
}

bool HomeChests::HomeInFront() const {
  StateManager* states = StateManager::I();
  return states && home && states->CurrentState() == home.get() && !states->IsBusy() &&
         states->showingPopups().empty();
}

void HomeChests::OnStarChestClicked() {
  if (!IsStarChestReady()) return;
  OpenChest(true);
}

void HomeChests::OnLevelChestClicked() {
  if (!IsLevelChestReady()) return;
  OpenChest(false);
}

void HomeChests::OpenChest(bool isStarChest) {
  if (!HomeInFront() || GameData::HasPendingChestReward()) return;
  // The draw advances the scene's generator, so the refusals above come first and a refused tap
  // leaves its sequence alone.
  ChestReward reward = ChestReward::Draw(scene().random(), isStarChest);
  bool opened = isStarChest ? GameData::OpenStarChest(reward) : GameData::OpenLevelChest(reward);
  if (!opened) {
    engine::Log::Error("The chest could not be opened");
    return;
  }
  StateOpenChest::IsStarChest = isStarChest;
  StateManager::I()->LoadPopup("OpenChest");
  UpdateProgressChest();
}

// HomeInFront is tested first because it also proves that the state machine exists, which the
// shield test relies on.
void HomeChests::Update() {
  // A reward drawn earlier and never claimed is offered again before anything else.
  if (!HomeInFront() || StateManager::I()->IsShieldOn() || !GameData::HasPendingChestReward()) return;
  auto pending = GameData::GetPendingChestReward();
  if (!pending) {
    GameData::ClaimPendingChestReward();  // unreadable: dropped, so it is not offered forever
    return;
  }
  StateOpenChest::IsStarChest = pending->isStarChest;
  StateManager::I()->LoadPopup("OpenChest");
}
