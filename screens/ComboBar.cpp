#include "screens/ComboBar.h"

#include "engine/tween/TweenManager.h"

using engine::DOTween;
using engine::Ease;

std::string ComboBar::ComboText(int index) { return "X" + std::to_string(index) + " 连击"; }

void ComboBar::Awake() { alpha = 0; }

float ComboBar::GetComboDuration() const {
  static const float table[] = {9, 8, 7, 6, 5, 4.5f, 4, 3.5f, 3};
  return comboIndex >= 1 && comboIndex <= 9 ? table[comboIndex - 1] : 2.5f;
}

void ComboBar::StartDrain(float duration) {
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { fill = v; }, 0, duration)
      .SetEase(Ease::Linear)
      .SetDelay(0.1f)
      .SetId(ComboBarTweenID)
      .SetTarget(static_cast<const engine::Object&>(*this))
      .OnComplete([this] { ResetCombo(); });
}

void ComboBar::IncreaseCombo() {
  ++comboIndex;
  text = ComboText(comboIndex);
  DOTween::KillById(ComboBarTweenID);
  DOTween::KillById(ComboBarDelayTweenID);
  textScale = 1.3f;
  const engine::Object& self = *this;
  DOTween::To<float>([this] { return textScale; }, [this](const float& v) { textScale = v; }, 1, 0.1f)
      .SetId(ComboBarTweenID)
      .SetTarget(self);
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { fill = v; }, 1, 0.1f)
      .SetId(ComboBarTweenID)
      .SetTarget(self);
  StartDrain(GetComboDuration());
}

void ComboBar::ResetCombo() {
  DOTween::KillById(ComboBarTweenID);
  fill = 0;
  comboIndex = 1;
  text = ComboText(1);
}

void ComboBar::ForceResumeCombo() {
  DOTween::KillById(ComboBarTweenID);
  DOTween::KillById(ComboBarDelayTweenID);
  textScale = 1;
  StartDrain(fill * GetComboDuration());
}

void ComboBar::OnLevelComplete() {
  DOTween::KillById(ComboBarDelayTweenID);
  DOTween::KillById(ComboBarTweenID);
  const engine::Object& self = *this;
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { fill = v; }, 0, 0.3f)
      .SetEase(Ease::Linear)
      .SetDelay(0.3f)
      .SetTarget(self);
  DOTween::Float(static_cast<float>(comboIndex), 1, 0.3f,
                 [this](float v) { text = ComboText(static_cast<int>(v)); })
      .SetEase(Ease::Linear)
      .SetDelay(0.3f)
      .SetTarget(self);
}

void ComboBar::PauseComboBar() { DOTween::PauseById(ComboBarTweenID); }

void ComboBar::ResumeCombo() {
  DOTween::KillById(ComboBarDelayTweenID);
  DOTween::PlayById(ComboBarTweenID);
}

void ComboBar::ResumeComboBarWithDelay() {
  DOTween::DelayedCall(3, [] { DOTween::PlayById(ComboBarTweenID); }).SetId(ComboBarDelayTweenID);
}
