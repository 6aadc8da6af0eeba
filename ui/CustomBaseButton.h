#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace engine {
class Graphic;
}

// The game's standard button: on press it shrinks a little, can darken itself and its
// child graphics, plays "Button2" and a light impact; a disabled one answers a press with
// "cat-ngao"; every release reports "press_button" with the button's name. While not
// interactable it can show the darker pressed tint.
//
// A component attached to a button object by the screen that owns it.
class CustomBaseButton : public engine::Cloneable<CustomBaseButton, engine::Button> {
 public:
  bool enableColorTint = false;
  bool enableSound = true;
  bool enableSoundDisable = true;
  bool enableBounce = true;
  bool customScaleSize = false;
  float initScaleSize = 1;
  float scaleOnHover = 0.92f;
  bool vibrate = true;
  std::vector<engine::Ref<engine::Graphic>> maskableGraphics;
  std::vector<engine::Color> maskableGraphicsOriginColor;
  std::vector<engine::Color> maskableGraphicsHoverColor;
  engine::Color hoverColor = engine::Color::White();
  engine::Color releaseColor = engine::Color::White();
  std::string buttonName;
  bool darkOnDisableInteract = true;

  CustomBaseButton() = default;
  CustomBaseButton(const CustomBaseButton& other);

  void DoColorTint(bool animIn);
  void ScaleAnim(bool isScaleUp);
  void PlaySound();
  void PlaySoundDisable();
  void Vibrate();
  void EventButtonLog();

  virtual void PointerUp();
  virtual void PointerDown();
  virtual void PointerEnter();
  virtual void PointerExit();
  // Derived buttons' creation, run at the end of Awake.
  virtual void CustomAwake() {}

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  float TweenDuration() const { return colors.fadeDuration; }
  std::vector<engine::Tween> tintTweens_;
  engine::Tween scaleTween_;
  bool awoken_ = false;
};
