/*
 * Runs the combo meter as tweens over the bar's own fields, with setters that copy each value to
 * its widget. A match refills the bar and starts a drain whose end calls ResetCombo; pausing,
 * resuming and killing find these tweens by id. Whatever starts a drain kills the old one first,
 * as two drains would both write `fill`.
 */
#include "screens/ComboBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "ui/Localization.h"

using engine::DOTween;
using engine::Ease;

namespace {
constexpr float kPopDuration = 0.1f;
constexpr float kShowDelay = 0.5f;
constexpr float kShowDuration = 0.3f;
constexpr float kHideDuration = 0.1f;
constexpr float kCompleteDuration = 0.3f;
// The fades of the whole bar, apart from the drain's tweens that pausing touches.
constexpr const char* kFadeId = "ComboBarFade";
}  // namespace

std::string ComboBar::FormatCombo(int index) {
  return Tr("game.combo", index);
}

void ComboBar::Awake() { SetAlpha(0); }

void ComboBar::SetFill(float v) {
  fill = v;
  if (ComboBackground) ComboBackground->SetFillAmount(v);
}

void ComboBar::SetText(std::string v) {
  text = std::move(v);
  if (ComboText) ComboText->text = text;
}

void ComboBar::SetTextScale(float v) {
  textScale = v;
  if (ComboText) ComboText->transform().SetLocalScale({v, v, 1});
}

void ComboBar::SetAlpha(float v) {
  alpha = v;
  if (_canvasGroup) _canvasGroup->alpha = v;
}

// Seconds allowed for the next match: 9 at index 1, 3 at index 9, and 2.5 for an index outside
// 1..9, which also keeps the table lookup in range.
float ComboBar::GetComboDuration() const {
  static const float table[] = {9, 8, 7, 6, 5, 4.5f, 4, 3.5f, 3};
  return comboIndex >= 1 && comboIndex <= 9 ? table[comboIndex - 1] : 2.5f;
}

// The delay lets the refill in IncreaseCombo, which writes the same `fill`, finish first. Going
// from index 1 to 2 gives 0.1 s of refill, then 8 s of drain.
void ComboBar::StartDrain(float duration) {
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { SetFill(v); }, 0, duration)
      .SetEase(Ease::Linear)
      .SetDelay(kPopDuration)
      .SetId(ComboBarTweenID)
      .SetTarget(static_cast<const engine::Object&>(*this))
      .OnComplete([this] { ResetCombo(); });
}

void ComboBar::IncreaseCombo() {
  ++comboIndex;
  SetText(FormatCombo(comboIndex));
  DOTween::KillById(ComboBarTweenID);
  DOTween::KillById(ComboBarDelayTweenID);
  SetTextScale(1.3f);
  const engine::Object& self = *this;
  DOTween::To<float>([this] { return textScale; }, [this](const float& v) { SetTextScale(v); }, 1,
                     kPopDuration)
      .SetId(ComboBarTweenID)
      .SetTarget(self);
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { SetFill(v); }, 1,
                     kPopDuration)
      .SetId(ComboBarTweenID)
      .SetTarget(self);
  StartDrain(GetComboDuration());
}

void ComboBar::ResetCombo() {
  DOTween::KillById(ComboBarTweenID);
  SetFill(0);
  comboIndex = 1;
  SetText(FormatCombo(1));
}

void ComboBar::ForceResumeCombo() {
  DOTween::KillById(ComboBarTweenID);
  DOTween::KillById(ComboBarDelayTweenID);
  // The kill may have cut a pop short, so the caption's scale is put back by hand.
  SetTextScale(1);
  // Scaling the time by `fill` keeps the drain's speed: at index 3 a half-full bar gets 0.5 * 7 =
  // 3.5 s.
  StartDrain(fill * GetComboDuration());
}

// Winds down the display only: `comboIndex` keeps its value while the caption counts back to 1.
// These tweens get no id, so pausing and resuming by id do not reach them.
void ComboBar::OnLevelComplete() {
  DOTween::KillById(ComboBarDelayTweenID);
  DOTween::KillById(ComboBarTweenID);
  const engine::Object& self = *this;
  DOTween::To<float>([this] { return fill; }, [this](const float& v) { SetFill(v); }, 0,
                     kCompleteDuration)
      .SetEase(Ease::Linear)
      .SetDelay(kCompleteDuration)
      .SetTarget(self);
  DOTween::Float(static_cast<float>(comboIndex), 1, kCompleteDuration,
                 [this](float v) { SetText(FormatCombo(static_cast<int>(v))); })
      .SetEase(Ease::Linear)
      .SetDelay(kCompleteDuration)
      .SetTarget(self);
}

void ComboBar::PauseComboBar() {
  DOTween::KillById(ComboBarDelayTweenID);
  DOTween::PauseById(ComboBarTweenID);
}

void ComboBar::ResumeCombo() {
  DOTween::KillById(ComboBarDelayTweenID);
  DOTween::PlayById(ComboBarTweenID);
}

void ComboBar::ResumeComboBarWithDelay() {
  // The wait has an id of its own, so a pause within the 3 s can cancel it and leave the drain
  // frozen.
  DOTween::DelayedCall(RESUME_DELAY, [] {
    DOTween::PlayById(ComboBarTweenID);
  }).SetId(ComboBarDelayTweenID);
}

void ComboBar::Show() {
  DOTween::KillById(kFadeId);
  DOTween::To<float>([this] { return alpha; }, [this](const float& v) { SetAlpha(v); }, 1,
                     kShowDuration)
      .SetDelay(kShowDelay)
      .SetId(kFadeId)
      .SetTarget(static_cast<const engine::Object&>(*this));
}

void ComboBar::Hide() {
  // Show's tween may still be in its 0.5 s delay; without this kill the bar would fade in again
  // after being hidden.
  DOTween::KillById(kFadeId);
  DOTween::To<float>([this] { return alpha; }, [this](const float& v) { SetAlpha(v); }, 0,
                     kHideDuration)
      .SetId(kFadeId)
      .SetTarget(static_cast<const engine::Object&>(*this));
}
