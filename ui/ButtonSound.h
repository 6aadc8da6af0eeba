#pragma once

#include "ui/ToggleButton.h"

// The sound switch: shows and flips the player's "sound" setting.
class ButtonSound : public engine::Cloneable<ButtonSound, ToggleButton> {
 public:
  using ToggleButton::UpdateStatus;
  void UpdateStatus() override;
  void OnClicked() override;
};
