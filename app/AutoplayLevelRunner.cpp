/*
 * Plays the bot's levels inside a running scene as a small state machine that Update advances once
 * per call. It waits for the managers, starts a level, watches it until it is cleared, out of time
 * or given up, then holds the popup before it starts the next. While running_ is set, a negative
 * endedAt_ means a level is being played; otherwise it is the scene time at which the level ended.
 * The game manager reports a clear through popup_, so Start must hook the callback before the
 * first level.
 */
#include "app/AutoplayLevelRunner.h"

#include "core/ClockController.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/LevelFailSupporter.h"
#include "data/GameData.h"
#include "engine/scene/Scene.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace {
// A level the bot cannot finish (nothing it can tap) is given up after this.
constexpr double kMaxSecondsPerLevel = 20 * 60;

int LevelsToPlay(const AutoplayOptions& o) { return o.fromStoredProgress ? o.count : o.lastLevel - o.firstLevel + 1; }
}  // namespace

void AutoplayLevelRunner::Start() {
  // The callback holds a pointer to this component, so it must not be called once the component is
  // gone.
  if (GameManager* gm = GameManager::I()) gm->onAfterClearPopup = [this](const char* p) { popup_ = p; };
}

void AutoplayLevelRunner::StartLevel() {
  GameManager* gm = GameManager::I();
  // played_ counts the levels already ended: firstLevel 5 with 2 played sets index 6, which is
  // level 7.
  if (!options_.fromStoredProgress) GameData::SetCurrentLevel(options_.firstLevel - 1 + played_);
  popup_ = nullptr;
  matchesBefore_ = GameLogicController::I()->totalMatches;
  gm->StartNewLevel(restart_);
  current_ = {};
  current_.level = gm->CurrentLevel() + 1;
  current_.pairs = gm->CurrentLevel() == 0 ? static_cast<int>(GameLogicController::I()->DragableObjects().size()) / 2
                                           : gm->ObjectCount();
  levelStart_ = scene().time().time;
  endedAt_ = -1;
  sawComplete_ = false;
  running_ = true;
}

// Must run once per level, as it adds to the fail count and the results. Setting endedAt_ at the
// end keeps Update from calling it again.
void AutoplayLevelRunner::EndLevel() {
  GameLogicController* logic = GameLogicController::I();
  ClockController* clock = ClockController::I();
  AutoplayResult& r = current_;
  r.matches = logic->totalMatches - matchesBefore_;
  if (popup_) {
    r.result = "cleared";
    r.stars = StateGame::I() ? StateGame::I()->StarCount : 0;
    restart_ = false;
    GameLogicController::ObjectCountToSubtract = 0;
  } else {
    r.result = clock->IsTimeUp() ? "timeup" : "stuck";
    logic->UpdatePairCount();
    r.pairsLeft = logic->PairCount();
    GameData::IncreaseLevelFailCount();
    GameLogicController::ObjectCountToSubtract =
        LevelFailSupporter::GetObjectWillSubtract(static_cast<int>(logic->DragableObjects().size()));
    restart_ = true;
  }
  results_.push_back(r);
  ++played_;
  if (print_) print_(AutoplayLine(r));
  endedAt_ = scene().time().time;
}

void AutoplayLevelRunner::Update() {
  if (finished_) return;
  if (!running_) {
    if (++frames_ >= 2) StartLevel();  // the managers start and load the catalogue first
    return;
  }
  GameLogicController* logic = GameLogicController::I();
  ClockController* clock = ClockController::I();
  if (endedAt_ < 0) {
    // Checked before the end of the level, so the time left is still recorded when the board
    // completes on the very frame that ends it.
    if (!sawComplete_ && logic->IsComplete()) {
      sawComplete_ = true;
      current_.timeLeft = clock->RemainTime();
    }
    if (popup_ || clock->IsTimeUp() || scene().time().time - levelStart_ > kMaxSecondsPerLevel) EndLevel();
    return;
  }
  // Tested before the wait, so the last level finishes the run without its popup being closed.
  if (played_ >= LevelsToPlay(options_)) {
    finished_ = true;  // the last popup stays for the viewer
    return;
  }
  if (scene().time().time - endedAt_ < SHOW_SECONDS) return;
  StateManager::I()->ExitPopUpAll();
  StateManager::I()->DisableShield();
  StartLevel();
}
