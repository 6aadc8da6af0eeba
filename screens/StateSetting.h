#pragma once

#include "screens/SimplePopup.h"

// The popup "Setting": the settings, shown as their panel and title with a close button.
class StateSetting : public SimplePopup {
 public:
  void OnCloseClicked();
};
