#pragma once

#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <vector>

namespace engine {
class RectTransform;
}
class NavigationButton;

// The tab bar: one tab selected at a time, a highlight circle sliding under it. The tab
// at position 1 (the home tab) is selected when the bar starts.
class NavigationButtonManager : public MonoSingleton<NavigationButtonManager> {
 public:
  static constexpr float ANIMATION_DURATION = 0.1f;
  static constexpr int HOME_TAB = 1;

  engine::Ref<engine::RectTransform> _rtCircle;
  std::vector<engine::Ref<NavigationButton>> navigationButtons;

  void Start() override { OnSelectHomeTab(); }
  void OnSelectTab(NavigationButton* button, bool hasAnimation);
  void OnSelectHomeTab();
};
