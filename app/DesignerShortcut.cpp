/*
 * Prepares the scene for a chosen or stored level, then drives it frame by frame from Update. The
 * second frame starts the level; later frames wait for the pile to settle and press one visible
 * object. The next frame releases the pointer at the same point.
 */
#include "app/DesignerShortcut.h"

#include "app/GameScene.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "screens/StateManager.h"

void DesignerShortcut::BuildScene(engine::Scene& scene, const Options& options) {
  if (options.level > 0) GameData::SetCurrentLevel(options.level - 1);
  BuildGameScene(scene);
  if (StartsLevel(options)) StateManager::I()->firstStateName = "Game";
  scene.CreateGameObject("DesignerShortcut")->AddComponent<DesignerShortcut>(options);
}

void DesignerShortcut::StartLevel() {
  GameManager* gm = GameManager::I();
  // Without a stored game, a resume request falls through to a new level.
  if (options_.resume && GameData::HasSaveGame()) {
    gm->OnPlayClicked();
    return;
  }
  // Level numbers start at 1 but are stored from 0: level 5 is stored as 4.
  if (options_.level > 0) GameData::SetCurrentLevel(options_.level - 1);
  gm->StartNewLevel(false);
}

void DesignerShortcut::Update() {
  GameManager* gm = GameManager::I();
  if (!gm) return;
  if (!started_) {
    if (++frames_ < 2) return;  // the managers start and load the catalogue first
    started_ = true;
    if (StartsLevel(options_)) StartLevel();
    return;
  }
  if (pendingUp_) {
    // A tap lasts at least a frame: the hold is taken in the frame between down and up.
    scene().input().InjectPointer({engine::PointerPhase::Up, *pendingUp_, 0});
    pendingUp_.reset();
  }
  if (!options_.holdObject || heldOnce_ || gm->IsSpawning()) return;
  settledFor_ += engine::Time::deltaTime();
  if (settledFor_ < 1.0f) return;
  GameLogicController* logic = GameLogicController::I();
  // If no object is visible, heldOnce_ stays false and the search repeats next frame.
  for (DragableObject* d : logic->DragableObjects()) {
    auto p = logic->VisibleScreenPoint(d);
    if (!p) continue;
    scene().input().InjectPointer({engine::PointerPhase::Down, *p, 0});
    pendingUp_ = *p;
    heldOnce_ = true;
    break;
  }
}
