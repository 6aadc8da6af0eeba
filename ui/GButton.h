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

// The tactile answer of a button, placed next to the engine button on the same object:
// while held its `graphic` is pressed down by `yOffset` onto its shadow (and optionally
// shrunk), a list of graphics fades to `tintColor`, "Button2" and a light impact play; a
// press on a disabled button plays "ui_decline". Positions and colours are recorded at
// start and restored at every release.
class GButton : public engine::Cloneable<GButton>,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler {
 public:
  static constexpr float TINT_DURATION = 0.1f;

  engine::Ref<engine::RectTransform> graphic;
  bool canVibrate = true;
  bool canPlaySoundActive = true;
  bool canPlaySoundInActive = true;
  bool isShadowLike = true;
  bool isScale = false;
  float yOffset = 22;
  engine::Ref<engine::Button> _button;
  engine::Vec2 originPos;
  bool canTintGraphics = true;
  engine::Color tintColor{0.8f, 0.8f, 0.8f, 1};
  std::vector<engine::Ref<engine::Graphic>> tints;
  std::vector<engine::Color> originColors;

  void Tint();
  void Untint();

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  bool ButtonInteractable() const;
  std::vector<engine::Tween> fades_;
};
