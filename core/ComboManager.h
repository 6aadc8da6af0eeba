#pragma once

#include "foundation/MonoSingleton.h"

// Counts quick successive matches: each match raises the combo (up to 3) and
// 1.5 s without one drops it back to 0. Runs on frame time, whatever the input
// gating, so it also decays while a popup is open.
class ComboManager : public MonoSingleton<ComboManager> {
 public:
  static constexpr float MAX_TIME = 1.5f;

  void Update() override;
  void AddCombo();
  int GetCombo() const { return combo; }
  void Reset();
  void SubtractCombo();

  float timer = MAX_TIME;
  int combo = 0;
};
