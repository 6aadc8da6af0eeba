#pragma once

#include <string>

class GameState;
class StateManager;

// Which screen is in front (the top popup, else the current state) and whether it is fully
// open: no transition runs, no shield is up, it is not leaving, its entry animation has
// ended (and, for the in-game screen, the level's objects have landed). The journey bot
// and the window's --at-screen pictures both wait for this.
class ScreenWatch {
 public:
  static GameState* Front(const StateManager& states);
  static bool FullyOpen(const StateManager& states, GameState* screen);
  // The front screen's name when it is fully open, else empty.
  static std::string FullyOpenName(const StateManager& states);
};
