#pragma once

#include "screens/SimplePopup.h"

// The popup "OpenChest": the chest opening, shown as its panel and title. The home screen
// says which chest it opens.
class StateOpenChest : public SimplePopup {
 public:
  static inline bool IsStarChest = false;
};
