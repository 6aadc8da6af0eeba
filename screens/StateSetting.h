#pragma once

#include "screens/SimplePopup.h"

// The popup "Setting": the settings, shown as their panel and title with a close button.
class StateSetting : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/SettingLayout.cpp) and hands it to the state machine.
  static StateSetting* BuildLayout(engine::Scene& scene, StateManager& states);

  void OnCloseClicked();
};
