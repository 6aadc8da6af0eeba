#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

// The in-game screen. Until the UI arrives it keeps the level's star count the
// way the screen does (stars count when their flight would land), drawing nothing.
class StateGame : public MonoSingleton<StateGame> {
 public:
  static inline bool isCheating = false;

  int StarCount = 0;

  // A new level starts: the tutorial is reset, the star count goes back to 0 and,
  // from the third level on, the combo bar shows with its combo reset.
  void OnStartNewLevel();
  // A match at `position`: k stars for the k-th match of a combo chain.
  void OnMatch(engine::Vec3 position, int combo);
  // One bonus star from the clock's countdown at a clear.
  void AddStarOnClear();
  void UpdateBoosterUI() { ++boosterUiRefreshes; }
  // The extra-time pre-booster lands on the clock (adds 60 s).
  void OnUsePreboosterTime();

  int boosterUiRefreshes = 0;
  std::vector<engine::Vec3> matchPositions;
};
