#pragma once

#include "ui/SwitchButton.h"

// Flips the "sound" setting and shows it. (Its click sound went to a native-audio
// manager that the game never loads, so a click is silent.)
class SoundButton : public engine::Cloneable<SoundButton, SwitchButton> {
 public:
  void UpdateState() override;
  void OnClicked() override;
};
