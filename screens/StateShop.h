#pragma once

#include "screens/SimplePopup.h"

// The popup "Shop": the coin shop, shown as its panel and title with a close button.
class StateShop : public SimplePopup {
 public:
  void OnCloseClicked();
};
