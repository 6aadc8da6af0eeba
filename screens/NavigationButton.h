#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// One tab of a tab bar: the selected tab's icon is raised and enlarged and its caption
// shown; the others rest with their captions hidden.
class NavigationButton : public engine::Component {
 public:
  static constexpr engine::Ease easeIn = engine::Ease::OutQuad;
  static constexpr engine::Ease easeOut = engine::Ease::InQuad;
  static constexpr float SELECTED_SCALE = 1.3f;
  static constexpr float SELECTED_Y = 50;

  engine::Ref<engine::RectTransform> _rtIcon;
  engine::Ref<engine::Text> _textButtonName;

  void Select(bool hasAnimation);
  void Deselect(bool hasAnimation);
  void StopAnimation();
  // Bound to the tab's click: selects this tab with animation.
  void OnClicked();

 private:
  void Animate(float scale, float y, float alpha, engine::Ease ease, bool hasAnimation);
  engine::Tween iconScale_, iconMove_, caption_;
};
