#pragma once

#include "engine/scene/Component.h"

// Gives any touchable UI element the tap answer of the game's buttons: the "Button2"
// sound and a light impact when a pointer goes down on it. Each half can be switched
// off; both also obey the player's sound and vibration settings. When its object comes
// to life it hooks the pointer-down of the object's event trigger (adding a trigger if
// there is none).
class ButtonTapSound : public engine::Cloneable<ButtonTapSound> {
 public:
  bool playSoundByDefault = true;
  bool vibrateByDefault = true;

  void Awake() override;
  void OnPointerDown();
};
