/*
 * Pointer events go to the engine button first and then to the virtual Pointer methods, which
 * decide on sound, vibration, tint and scale. Awake records the child graphics with their resting
 * and pressed colours, and DoColorTint later moves them between the two. Running tweens are kept
 * so that a new tint or scale kills the one before it. Changes of selection state drive the same
 * tint, but only once Awake has done its recording.
 */
#include "ui/CustomBaseButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "ui/AudioSystem.h"
#include "ui/ButtonAnalytics.h"
#include "ui/VibrateManager.h"

// The settings are listed by hand, so a new one must be added here or copies fall back to its
// default. Tweens and awoken_ are left out, so a copy ignores state changes for tinting until its
// own Awake.
CustomBaseButton::CustomBaseButton(const CustomBaseButton& o)
    : engine::Cloneable<CustomBaseButton, engine::Button>(o),
      enableColorTint(o.enableColorTint),
      enableSound(o.enableSound),
      enableSoundDisable(o.enableSoundDisable),
      enableBounce(o.enableBounce),
      customScaleSize(o.customScaleSize),
      initScaleSize(o.initScaleSize),
      scaleOnHover(o.scaleOnHover),
      vibrate(o.vibrate),
      hoverColor(o.hoverColor),
      releaseColor(o.releaseColor),
      buttonName(o.buttonName),
      darkOnDisableInteract(o.darkOnDisableInteract) {}
// The recorded graphics are the original's: a copy records its own when it wakes.

void CustomBaseButton::Awake() {
  engine::Button::Awake();
  if (enableColorTint) {
    std::vector<engine::Graphic*> graphics;
    gameObject().GetComponentsInChildren(graphics, true);
    maskableGraphics.clear();
    maskableGraphicsOriginColor.clear();
    maskableGraphicsHoverColor.clear();
    for (engine::Graphic* g : graphics) {
      // The three lists share one index per graphic and must grow together. The pressed colour is
      // 60% of each channel with alpha kept: (1, 0.5, 0, 1) gives (0.6, 0.3, 0, 1).
      maskableGraphics.emplace_back(g);
      maskableGraphicsOriginColor.push_back(g->color);
      maskableGraphicsHoverColor.push_back(
          {g->color.r * 0.6f, g->color.g * 0.6f, g->color.b * 0.6f, g->color.a});
    }
  }
  if (buttonName.empty()) engine::Log::Warning("empty-name" + gameObject().name());
  if (!customScaleSize) initScaleSize = 1;
  // Set after the colours are recorded, so that DoStateTransition never tints from unfilled lists,
  // and before CustomAwake, so that a derived button which disables itself there can already
  // darken.
  awoken_ = true;
  CustomAwake();
}

void CustomBaseButton::OnPointerDown(engine::PointerEventData& e) {
  // The base call must stay first. If it changes the selection state, DoStateTransition tints an
  // interactable button toward its resting colours, and PointerDown then replaces that tween with
  // the pressed tint.
  engine::Button::OnPointerDown(e);
  PointerDown();
}

void CustomBaseButton::OnPointerUp(engine::PointerEventData& e) {
  engine::Button::OnPointerUp(e);
  PointerUp();
}

void CustomBaseButton::OnPointerEnter(engine::PointerEventData& e) {
  engine::Button::OnPointerEnter(e);
  PointerEnter();
}

void CustomBaseButton::OnPointerExit(engine::PointerEventData& e) {
  engine::Button::OnPointerExit(e);
  PointerExit();
}

void CustomBaseButton::PointerDown() {
  if (!IsInteractable()) {
    if (enableSoundDisable) PlaySoundDisable();
    return;
  }
  if (enableSound) PlaySound();
  if (vibrate) Vibrate();
  DoColorTint(true);
  ScaleAnim(true);
}

void CustomBaseButton::PointerUp() {
  if (IsInteractable()) {
    DoColorTint(false);
    ScaleAnim(false);
  }
  // Every release is reported, wherever it happens and whatever the button's state.
  EventButtonLog();
}

void CustomBaseButton::PointerEnter() {
  // Sliding back onto a held button presses it again.
  if (IsInteractable() && isPointerDown()) PointerDown();
}

void CustomBaseButton::PointerExit() {
  if (!IsInteractable()) return;
  DoColorTint(false);
  ScaleAnim(false);
}

void CustomBaseButton::DoColorTint(bool animIn) {
  if (!enableColorTint) return;
  for (auto& t : tintTweens_) t.Kill();
  tintTweens_.clear();
  float d = TweenDuration();
  if (engine::Image* own = image())
    tintTweens_.push_back(engine::DOColor(*own, animIn ? hoverColor : releaseColor, d));
  for (size_t i = 0; i < maskableGraphics.size(); ++i) {
    engine::Graphic* g = maskableGraphics[i].get();
    // A graphic destroyed since Awake is skipped rather than removed, which keeps the indices of
    // the three lists aligned.
    if (!g) continue;
    engine::Color to = animIn ? maskableGraphicsHoverColor[i] : maskableGraphicsOriginColor[i];
    tintTweens_.push_back(engine::DOColor(*g, to, d));
  }
}

void CustomBaseButton::ScaleAnim(bool isScaleUp) {
  if (!enableBounce) return;
  // With customScaleSize and initScaleSize 1.2, a press goes to 0.92 * 1.2 = 1.104 and a release
  // back to 1.2. Without it the targets are 0.92 and 1.
  float target = customScaleSize ? (isScaleUp ? scaleOnHover * initScaleSize : initScaleSize)
                                 : (isScaleUp ? scaleOnHover : 1.0f);
  scaleTween_.Kill();
  scaleTween_ = engine::DOScale(transform(), target, TweenDuration());
}

void CustomBaseButton::PlaySound() { AudioSystem::playEffect("Button2", 1); }

void CustomBaseButton::PlaySoundDisable() { AudioSystem::playEffect("cat-ngao", 0.5f); }

void CustomBaseButton::Vibrate() {
  if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
}

void CustomBaseButton::EventButtonLog() {
  if (!ButtonAnalytics::IsAnalyticsLive() || buttonName.empty()) return;
  engine::Log::Info("Event: button_name_" + buttonName);
  ButtonAnalytics::SendPressButton(buttonName);
}

void CustomBaseButton::DoStateTransition(engine::SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  // The tint fades over the usual duration even when `instant` is set. An interactable button is
  // sent back to its resting colours here.
  if (awoken_ && darkOnDisableInteract) DoColorTint(!IsInteractable());
}
