#pragma once

#include "screens/SimplePopup.h"

// The popup "Fail": the level failed popup, shown as its panel and title.
class StateFail : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/FailLayout.cpp) and hands it to the state machine.
  static StateFail* BuildLayout(engine::Scene& scene, StateManager& states);
};
