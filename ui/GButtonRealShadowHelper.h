#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Button;
class Shadow;
}  // namespace engine

// Hides a button's drop shadow while it is held, so that the button seems pressed flat
// onto the page; shows it again at the release. Sits next to the engine button.
class GButtonRealShadowHelper : public engine::Cloneable<GButtonRealShadowHelper>,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Shadow> shadow;
  engine::Ref<engine::Button> _button;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};
