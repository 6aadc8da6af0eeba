#pragma once

#include "ui/ToggleButton.h"

// The vibration switch: shows and flips the player's "vibrate" setting; switching it on
// answers with a light impact.
class ButtonVibrate : public engine::Cloneable<ButtonVibrate, ToggleButton> {
 public:
  using ToggleButton::UpdateStatus;
  void UpdateStatus() override;
  void OnClicked() override;
};
