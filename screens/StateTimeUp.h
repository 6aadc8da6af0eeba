#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

namespace engine {
class Text;
}

// The popup "TimeUp": the time-up popup, shown as its panel, its title and the coin
// balance, which the state machine refreshes whenever a popup closes.
class StateTimeUp : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/TimeUpLayout.cpp) and hands it to the state machine.
  static StateTimeUp* BuildLayout(engine::Scene& scene, StateManager& states);

  engine::Ref<engine::Text> CoinValue;

  void UpdateCoinText();
};
