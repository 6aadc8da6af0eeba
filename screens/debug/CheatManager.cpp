/*
 * Moves the player's stored progress and the look of the play field for testing. Awake and Start
 * act once when enableCheat is on, and Update then times held touches; the other methods check no
 * flag, so the debug panel can call them at any moment. Progress changes go through GameData,
 * where levels count from zero.
 */
#include "screens/debug/CheatManager.h"

#include "core/WallManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/time/Time.h"
#include "screens/StateGame.h"

void CheatManager::Awake() {
  ENABLE_CHEAT = enableCheat;
  if (!enableCheat) return;
  if (WallManager* walls = WallManager::I()) {
    walls->leftOffset = walls->rightOffset = walls->topOffset = walls->bottomOffset = -1;
  }
}

void CheatManager::Start() {
  if (!enableCheat) return;
  // Each start with cheats on flips between a big level and the tutorial.
  int flip = engine::PlayerPrefs::GetInt(KEY_CHEAT_MANAGER, 0) == 1 ? 0 : 1;
  // With nothing stored the default 0 gives flip 1, so the first run jumps to level index 11; the
  // next run reads 1, gets flip 0 and clears the save.
  engine::PlayerPrefs::SetInt(KEY_CHEAT_MANAGER, flip);
  if (flip == 1) {
    SetLevel(11, true);
    engine::Log::Info("Set big level");
  } else {
    GameData::ClearSaveGame();
    GameData::ClearTutorialData();
    GameData::SetCurrentLevel(0);
  }
}

void CheatManager::Update() {
  if (!enableCheat) return;
  engine::Input& input = scene().input();
  if (input.GetMouseButtonDown()) {
    engine::Log::Info("cheat manager touch down");
    countTime = true;
    holdTime = 0;
  }
  // Unscaled time keeps the hold counting when the game's time scale is zero.
  if (input.GetMouseButton() && countTime) holdTime += engine::Time::unscaledDeltaTime();
  if (input.GetMouseButtonUp() && countTime) {
    // The longer hold is tested first because 5 s also passes the 3 s test. Index 15 appears as
    // level 16 in the debug panel.
    if (holdTime >= 5) {
      SetLevel(15, true);
      engine::Log::Info("Set big level");
    } else if (holdTime >= 3) {
      BackToTutorial();
      engine::Log::Info("Set Tutorial");
    }
    holdTime = 0;
    countTime = false;
  }
}

void CheatManager::SetLevel(int level, bool finishTutorial) {
  if (finishTutorial) GameData::FinishTutorial();
  GameData::SetCurrentLevel(level);
}

void CheatManager::BackToTutorial() {
  GameData::ClearTutorialData();
  GameData::SetCurrentLevel(0);
}

void CheatManager::AddCoins(int coins) { GameData::IncreaseGem(coins, "Cheat"); }

void CheatManager::SetCheatLayout(bool on) {
  ENABLE_CHEAT = on;
  StateGame::isCheating = on;
}

void CheatManager::ChangeBackground() {
  engine::GameObject* floor = scene().Find("FloorSurface");
  auto* renderer = floor ? floor->GetComponent<engine::MeshRenderer>() : nullptr;
  currentIdx = (currentIdx + 1) % 3;
  if (!renderer) return;
  // The plain tint is saved once, before the first change; saving it on a later press would store
  // orange or blue as the look for index 0.
  if (!haveNormalFloor_) {
    normalFloor_ = renderer->tint;
    haveNormalFloor_ = true;
  }
  renderer->tint = currentIdx == 0 ? normalFloor_ : currentIdx == 1 ? colorOrange : colorDarkBlue;
}
