#pragma once

#include "screens/GameState.h"

// The pause popup ("Pause"), opened by the in-game screen, which has already paused the
// level and the combo bar and saved the unfinished level. Close resumes, Home abandons
// the level (its save stays, so the home screen can resume it), Restart goes through the
// pre-level booster selection; the rating and leaderboard buttons leave the level paused. Close and Home may show an interstitial first; the
// player's choice is carried out whatever the ad reports. The back key acts as Home.
//
// One choice per opening: the first of Close, Home or Restart (or the back key) is taken
// and every later tap until the popup opens again is ignored. The popup stays on screen
// while it shrinks away and, with an ad, until the ad reports back; a second tap then
// must not resume twice, go home twice, or close the booster selection it just opened.
class StatePause : public GameState {
 public:
  // Builds the screen's layout (screens/layout/PauseLayout.cpp) and hands it to the state machine.
  static StatePause* BuildLayout(engine::Scene& scene, StateManager& states);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override;

  void OnCloseClicked();
  void OnHomeClicked();
  void OnRestartClicked();
  // Opens the store's rating page and remembers that the player was sent there.
  void OnRatingClicked();
  // Opens the leaderboard over this popup (the level stays paused).
  void OnLeaderboardClicked();

  bool choiceMade() const { return choiceMade_; }

 private:
  // False when a choice was already taken in this opening.
  bool TakeChoice();
  void Resume();
  void GoHome();

  bool choiceMade_ = false;
};
