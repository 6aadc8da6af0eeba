#pragma once

#include "screens/SimplePopup.h"

// The popup "Clear": the level cleared popup, shown as its panel and title.
class StateClear : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/ClearLayout.cpp) and hands it to the state machine.
  static StateClear* BuildLayout(engine::Scene& scene, StateManager& states);
};
