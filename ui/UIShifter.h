#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class RectTransform;
}

// Moves chosen elements down when it starts: 100 UI units on a device with a cut-out
// (its safe area is shorter than the screen), 20 otherwise.
class UIShifter : public engine::Cloneable<UIShifter> {
 public:
  static constexpr float SHIFT_WITH_CUTOUT = 100;
  static constexpr float SHIFT_WITHOUT = 20;

  std::vector<engine::Ref<engine::RectTransform>> uiNeedShift;

  void Start() override;
};
