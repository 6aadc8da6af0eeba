#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

// The full-screen touch surface under the in-game screen: presses that no UI
// element took reach the game controller here.
class PlayAreaTouch : public engine::Component, public engine::PointerReceiver {
 public:
  // Lower than every UI canvas, so buttons and popups take their touches first.
  static constexpr int kPriority = -1000;

  void OnEnable() override;
  void OnDisable() override;
  bool OnPointer(const engine::PointerEvent& event) override;
};
