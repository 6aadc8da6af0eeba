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
  engine::Ref<engine::Text> CoinValue;

  void UpdateCoinText();
};
