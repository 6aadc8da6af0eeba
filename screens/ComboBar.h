#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// The in-game combo meter: the combo index (1 while no chain runs) rises with every
// quick match and a bar drains the time left for the next one; when it runs dry the
// index falls back to 1. The bar's tweens carry the id "ComboBar" and the delayed resume
// after a continue the id "ComboBarDelay", so that pausing touches exactly them.
//
// `fill`, `text`, `textScale` and `alpha` are the bar's state; every change is shown at
// once on the bound widgets (the filled image, the caption and its scale, the canvas
// group), which may be absent in scenes without a HUD.
class ComboBar : public MonoSingleton<ComboBar> {
 public:
  static constexpr const char* ComboBarTweenID = "ComboBar";
  static constexpr const char* ComboBarDelayTweenID = "ComboBarDelay";
  static constexpr float RESUME_DELAY = 3;

  // ----- scene values
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Image> ComboBackground;
  engine::Ref<engine::Text> ComboText;

  void Awake() override;

  void IncreaseCombo();
  void ResetCombo();
  void OnLevelComplete();
  void ForceResumeCombo();
  // Freezes the drain where it is. A delayed resume still pending (a continue just
  // before the pause) is dropped too, so it cannot restart the drain under the popup.
  static void PauseComboBar();
  static void ResumeCombo();
  static void ResumeComboBarWithDelay();
  void Show();
  void Hide();

  float GetComboDuration() const;
  int ComboIndex() const { return comboIndex; }
  engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
  // the combo caption of the string tables with the index.
  static std::string FormatCombo(int index);

  int comboIndex = 1;
  float fill = 0;  // the draining bar, 0..1
  float textScale = 1;
  std::string text = FormatCombo(1);
  float alpha = 0;  // the whole bar; hidden until the in-game screen shows it

 private:
  void StartDrain(float duration);
  void SetFill(float v);
  void SetText(std::string v);
  void SetTextScale(float v);
  void SetAlpha(float v);
};
