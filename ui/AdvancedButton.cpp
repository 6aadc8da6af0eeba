/*
 * Gives a button its press feedback: a shifted graphic, sound, vibration, tint and scale. Start
 * records the resting position and colours; the pointer handlers then call Press and Release,
 * which move between that state and the pressed one. pressedDown remembers a press that began
 * here, so that a pointer coming back in can press again.
 */
#include "ui/AdvancedButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/VibrateManager.h"

namespace ZembraLibs::UIComponent {

void AdvancedButton::Start() {
  if (!graphic && isShadowLike) {
    engine::Transform* parent = transform().parent();
    engine::Log::Error("AdvancedButton without a graphic under " +
                       (parent ? parent->gameObject().name() : std::string()));
  }
  // Must be read before the first press, since Press and Release both place the graphic relative
  // to it.
  if (graphic) originPos = graphic->anchoredPosition();
  _button = gameObject().GetComponent<engine::Button>();
  std::vector<engine::Graphic*> found;
  gameObject().GetComponentsInChildren(found, true);
  tints.assign(found.begin(), found.end());
  if (canTintGraphics) {
    // Filled in the order of tints, because Untint pairs the two lists by index.
    originColors.clear();
    for (auto& g : tints) originColors.push_back(g->color);
  }
  if (isScalable && graphic) graphic->transform().SetLocalScale({initScale, initScale, initScale});
}

// Without a Button component this is false, so Press can at most play the inactive sound.
bool AdvancedButton::ButtonInteractable() const { return _button && _button->IsInteractable(); }

void AdvancedButton::Press() {
  if (!ButtonInteractable()) {
    if (canPlaySoundInActive) PlaySound(false);
    return;
  }
  // Computed from the resting position, not the current one, so repeated presses don't push the
  // graphic further down.
  if (isShadowLike && graphic) graphic->SetAnchoredPosition({originPos.x, originPos.y - yOffset});
  if (canPlaySoundActive) PlaySound(true);
  if (canVibrate) Vibrate();
  if (canTintGraphics) Tint();
  if (isScalable && graphic) DoScale(true);
}

void AdvancedButton::Release() {
  if (isShadowLike && graphic) graphic->SetAnchoredPosition(originPos);
  if (canTintGraphics) Untint();
  if (isScalable && graphic) DoScale(false);
}

void AdvancedButton::OnPointerDown(engine::PointerEventData&) {
  // Press is called even when the button is not interactable, for the inactive sound, but only a
  // real press is remembered.
  if (ButtonInteractable()) pressedDown = true;
  Press();
}

void AdvancedButton::OnPointerEnter(engine::PointerEventData&) {
  if (pressedDown) Press();
}

void AdvancedButton::OnPointerUp(engine::PointerEventData&) {
  if (!ButtonInteractable()) return;
  pressedDown = false;
  Release();
}

// pressedDown stays set here: sliding off restores the look, and sliding back on runs Press again
// with its sound and vibration.
void AdvancedButton::OnPointerExit(engine::PointerEventData&) {
  if (ButtonInteractable()) Release();
}

void AdvancedButton::Tint() {
  // Running fades are stopped first, or an old one would still drive the same colours against the
  // new.
  for (auto& f : fades_) f.Kill();
  fades_.clear();
  for (auto& g : tints)
    if (g)
      fades_.push_back(
          engine::DOColor(*g, tintColor, ANIMATION_DURATION).SetEase(engine::Ease::Linear));
}

void AdvancedButton::Untint() {
  for (auto& f : fades_) f.Kill();
  fades_.clear();
  // Bounded by both lists, as originColors stays unfilled when tinting was off in Start.
  for (size_t i = 0; i < tints.size() && i < originColors.size(); ++i)
    if (engine::Graphic* g = tints[i].get())
      fades_.push_back(
          engine::DOColor(*g, originColors[i], ANIMATION_DURATION).SetEase(engine::Ease::Linear));
}

void AdvancedButton::DoScale(bool animIn) {
  if (!graphic) return;
  // A quick release can arrive while the press is still scaling, so the earlier tween is ended
  // first.
  scaleTween_.Kill();
  scaleTween_ =
      engine::DOScale(graphic->transform(), animIn ? scaleTo : initScale, ANIMATION_DURATION);
}

void AdvancedButton::Vibrate() {
  // Straight to the haptics service, gated by the stored preference itself.
  if (engine::PlayerPrefs::GetInt("vibrate", 1) == 1)
    VibrateManager::PlayImpact(HapticTypes::LightImpact);
}

}  // namespace ZembraLibs::UIComponent
