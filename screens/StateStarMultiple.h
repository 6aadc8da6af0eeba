#pragma once

#include "screens/SimplePopup.h"

// The popup "StarMultiple": the star multiplier reward, shown as its panel and title.
class StateStarMultiple : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/StarMultipleLayout.cpp) and hands it to the state machine.
  static StateStarMultiple* BuildLayout(engine::Scene& scene, StateManager& states);
};
