#pragma once

#include "engine/scene/Object.h"
#include "screens/GameState.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class SceneLoader;

// The loading screen the game starts on: the title, a progress bar that follows the real
// loading (SceneLoader), what is loading, and on a first launch the first-launch panel
// whose button records that the player has seen it ("firstSplash"). It comes before the
// state machine's screens exist, so it opens and closes itself: Open when the start
// begins, Close once the loader has activated the game.
class StateLoading : public GameState {
 public:
  // Width of the bar's track in layout units.
  static constexpr float BAR_WIDTH = 760;

  // Builds the screen's layout (screens/layout/LoadingLayout.cpp).
  static StateLoading* BuildLayout(engine::Scene& scene);

  engine::Ref<engine::RectTransform> barFill;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Text> stepText;
  engine::Ref<engine::GameObject> firstSplashPanel;
  engine::Ref<SceneLoader> loader;

  // Shows the screen, with the first-launch panel while "firstSplash" is 1.
  void Open();
  void Close();
  // The first-launch panel's button: the player has seen it.
  void AcceptClicked();
  void OnKeyBack() override {}

  void Update() override;

 private:
  std::string shownStep_;
};
