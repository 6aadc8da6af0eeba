#pragma once

#include "screens/SimplePopup.h"

// The popup "OpenChest": the chest opening, shown as its panel and title. The home screen
// says which chest it opens.
class StateOpenChest : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/OpenChestLayout.cpp) and hands it to the state machine.
  static StateOpenChest* BuildLayout(engine::Scene& scene, StateManager& states);

  static inline bool IsStarChest = false;
};
