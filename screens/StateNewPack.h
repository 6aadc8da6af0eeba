#pragma once

#include "screens/SimplePopup.h"

// The popup "NewPack": the new pack popup, shown as its panel and title.
class StateNewPack : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/NewPackLayout.cpp) and hands it to the state machine.
  static StateNewPack* BuildLayout(engine::Scene& scene, StateManager& states);
};
