#pragma once

#include "engine/scene/Object.h"
#include "screens/GameState.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The home screen ("Home"), the first screen after start and the one every "Home" button
// leads to. Shown here as its panel, the next level's number, the coin balance and Play:
// Play resumes an unfinished level straight into the in-game screen, or opens the
// pre-level booster selection.
class StateHome : public GameState {
 public:
  // Builds the screen's layout (screens/layout/HomeLayout.cpp) and hands it to the state machine.
  static StateHome* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float RESUME_DELAY = 0.5f;

  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::GameObject> TRButton;
  engine::Ref<engine::Text> CoinQuanlity;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  // The back key would send the application to the background, which a desktop window
  // has no way to do: it does nothing.
  void OnKeyBack() override {}

  void OnPlayClicked();
  void UpdateCoinQuanlity();
  void ShowTopRightFunctionButton();
  void HideTopRightFunctionButton();

 private:
  bool isPressedButtonPlay = false;
};
