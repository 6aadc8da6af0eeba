#pragma once

#include "screens/SimplePopup.h"

// The popup "Leaderboard" while the game signs in to no games service: a short notice
// that the player is not signed in, and close. The leaderboard screen takes this name
// when it comes.
class LeaderboardNotice : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/LeaderboardNoticeLayout.cpp) and hands it to the state machine.
  static LeaderboardNotice* BuildLayout(engine::Scene& scene, StateManager& states);

  void OnCloseClicked();
  void OnKeyBack() override { OnCloseClicked(); }
};
