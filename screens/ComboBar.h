#pragma once

#include <string>

#include "foundation/MonoSingleton.h"

// The in-game combo meter: the combo index (1 while no chain runs) rises with
// every quick match and a bar drains the time left for the next one; when it runs
// dry the index falls back to 1. The bar's tweens carry the id "ComboBar" so that
// pausing touches exactly them. The fill and text are kept here; the HUD draws them.
class ComboBar : public MonoSingleton<ComboBar> {
 public:
  static constexpr const char* ComboBarTweenID = "ComboBar";
  static constexpr const char* ComboBarDelayTweenID = "ComboBarDelay";

  void Awake() override;

  void IncreaseCombo();
  void ResetCombo();
  void OnLevelComplete();
  void ForceResumeCombo();
  static void PauseComboBar();
  static void ResumeCombo();
  static void ResumeComboBarWithDelay();

  float GetComboDuration() const;
  int ComboIndex() const { return comboIndex; }
  static std::string ComboText(int index);

  int comboIndex = 1;
  float fill = 0;            // the draining bar, 0..1
  float textScale = 1;
  std::string text = ComboText(1);
  float alpha = 0;            // the bar's canvas group; hidden until a level shows it

 private:
  void StartDrain(float duration);
};
