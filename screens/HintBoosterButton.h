#pragma once

#include "data/GameData.h"
#include "screens/BoosterButton.h"

// The in-game hint button: counts the player's hints.
class HintBoosterButton : public BoosterButton {
 public:
  int GetBoosterCount() const override { return GameData::GetHint(); }
  void UpdateState() override { BoosterButton::UpdateState(); }
};
