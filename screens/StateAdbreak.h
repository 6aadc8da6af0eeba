#pragma once

#include "engine/scene/Object.h"
#include "screens/GameState.h"

#include <functional>

namespace engine {
class Image;
}

// The ad-break popup ("StateAdbreak"): a short countdown bar fills, then the popup closes
// and an interstitial is shown; when the ad reports back, whatever it says, `callback`
// (set by the match rules before opening) hands play back.
class StateAdbreak : public GameState {
 public:
  // Builds the screen's layout (screens/layout/AdbreakLayout.cpp) and hands it to the state machine.
  static StateAdbreak* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float FILL_DURATION = 1;
  static inline std::function<void()> callback;

  engine::Ref<engine::Image> Fill;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}
};
