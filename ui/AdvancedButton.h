#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {
class Button;
class Graphic;
class RectTransform;
}  // namespace engine

namespace ZembraLibs::UIComponent {

// The framework's press answer for a button, next to the engine button on the same
// object: the graphic presses down by `yOffset`, every graphic under the component fades
// to `tintColor`, the graphic can tween to `scaleTo`, and a light impact plays when the
// player's "vibrate" preference allows. A held finger that slides off and back presses it
// again. It plays no sound itself: PlaySound is a hook for derived buttons.
class AdvancedButton : public engine::Cloneable<AdvancedButton>,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
 public:
  static constexpr float ANIMATION_DURATION = 0.1f;

  engine::Ref<engine::RectTransform> graphic;
  bool canVibrate = true;
  bool canPlaySoundActive = true;
  bool canPlaySoundInActive = true;
  bool isShadowLike = true;
  float yOffset = 22;
  bool isScalable = false;
  float initScale = 1;
  float scaleTo = 1;
  bool canTintGraphics = true;
  engine::Color tintColor{0.8f, 0.8f, 0.8f, 1};
  std::vector<engine::Ref<engine::Graphic>> tints;
  engine::Ref<engine::Button> _button;
  engine::Vec2 originPos;
  std::vector<engine::Color> originColors;
  bool pressedDown = false;

  void Tint();
  void Untint();
  void DoScale(bool animIn);
  void Vibrate();
  virtual void PlaySound(bool /*isActive*/) {}

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 private:
  bool ButtonInteractable() const;
  void Press();
  void Release();
  std::vector<engine::Tween> fades_;
  engine::Tween scaleTween_;
};

}  // namespace ZembraLibs::UIComponent
