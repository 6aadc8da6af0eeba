#pragma once

#include "screens/SimplePopup.h"

// The popup "Shop": the coin shop, shown as its panel and title with a close button.
class StateShop : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/ShopLayout.cpp) and hands it to the state machine.
  static StateShop* BuildLayout(engine::Scene& scene, StateManager& states);

  void OnCloseClicked();
};
