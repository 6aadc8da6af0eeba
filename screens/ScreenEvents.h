#pragma once

#include "core/GameEvents.h"

// The screens' answer to what the gameplay tells them: the in-game screen counts and
// flies stars and redraws its boosters, the combo bar grows, drains and pauses, and the
// state machine opens the popups that are due. It sits on the state machine's object.
class ScreenEvents : public GameEvents {
 public:
  void OnStartNewLevel() override;
  void OnMatch(engine::Vec3 meet, int combo) override;
  void OnComboIncrease() override;
  void OnLevelComplete() override;
  void OnBoosterCountChanged() override;
  void OnClearStar() override;
  void OnUsePreboosterTime() override;
  int StarCount() const override;
  void SetStarCount(int stars) override;
  float TopHudHeight() const override;
  float BottomHudHeight() const override;

  void ShowPopup(const std::string& name) override;
  void EnableShield() override;
  void ShowAdBreak(std::function<void()> onClosed) override;
  void PauseComboBar() override;
  void ResumeComboBarWithDelay() override;
};
