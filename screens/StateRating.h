#pragma once

#include "screens/SimplePopup.h"

// The popup "Rating": the rating request, shown as its panel and title.
class StateRating : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/RatingLayout.cpp) and hands it to the state machine.
  static StateRating* BuildLayout(engine::Scene& scene, StateManager& states);
};
