#pragma once

#include "data/GameData.h"
#include "screens/BoosterButton.h"

// The in-game freeze button: counts the player's freezes.
class FreezeBoosterButton : public BoosterButton {
 public:
  int GetBoosterCount() const override { return GameData::GetFreeze(); }
  void UpdateState() override { BoosterButton::UpdateState(); }
};
