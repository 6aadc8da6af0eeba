#pragma once

#include "screens/SimplePopup.h"

// The popup "NewPackProgress": the pack progress popup, shown as its panel and title.
class StateNewPackProgress : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/NewPackProgressLayout.cpp) and hands it to the state machine.
  static StateNewPackProgress* BuildLayout(engine::Scene& scene, StateManager& states);
};
