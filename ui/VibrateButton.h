#pragma once

#include "ui/SwitchButton.h"

// Flips the "vibrate" setting, shows it, and asks for a light impact (felt only when
// vibration is now on).
class VibrateButton : public engine::Cloneable<VibrateButton, SwitchButton> {
 public:
  void UpdateState() override;
  void OnClicked() override;
};
