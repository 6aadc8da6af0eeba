#include "app/LevelDirector.h"

#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "screens/StateManager.h"

namespace {
// How long the end of a level stays on screen before the next one starts.
constexpr float kPauseBetweenLevels = 2.5f;
}  // namespace

void LevelDirector::StartLevel(bool first) {
  GameManager* gm = GameManager::I();
  if (first && options_.resume && GameData::HasSaveGame()) {
    gm->OnPlayClicked();
  } else {
    if (first && options_.firstLevel > 0) GameData::SetCurrentLevel(options_.firstLevel - 1);
    gm->StartNewLevel(false);
  }
  gm->onAfterClearPopup = [this](const char* popup) { endPopup_ = popup; };
  endedFor_ = -1;
  endPopup_ = nullptr;
  settledFor_ = 0;
}

void LevelDirector::Update() {
  GameManager* gm = GameManager::I();
  if (!gm) return;
  if (!started_) {
    if (++frames_ < 2) return;  // the managers start and load the catalogue first
    started_ = true;
    StartLevel(true);
    return;
  }
  float dt = engine::Time::deltaTime();
  ClockController* clock = ClockController::I();
  bool ended = endPopup_ || (clock && clock->IsTimeUp());
  if (ended) {
    if (endedFor_ < 0) endedFor_ = 0;
    endedFor_ += dt;
    if (endedFor_ < kPauseBetweenLevels) return;
    if (!endPopup_) GameData::SetCurrentLevel(gm->CurrentLevel() + 1);  // a time-up moves on too
    StateManager::I()->ExitPopUpAll();
    StateManager::I()->DisableShield();
    StartLevel(false);
    return;
  }
  if (pendingUp_) {
    // A tap lasts at least a frame: the hold is taken in the frame between down and up.
    scene().input().InjectPointer({engine::PointerPhase::Up, *pendingUp_, 0});
    pendingUp_.reset();
  }
  if (!options_.holdObject || heldOnce_ || gm->IsSpawning()) return;
  settledFor_ += dt;
  if (settledFor_ < 1.0f) return;
  GameLogicController* logic = GameLogicController::I();
  for (DragableObject* d : logic->DragableObjects()) {
    auto p = logic->VisibleScreenPoint(d);
    if (!p) continue;
    scene().input().InjectPointer({engine::PointerPhase::Down, *p, 0});
    pendingUp_ = *p;
    heldOnce_ = true;
    break;
  }
}
