#pragma once

#include "engine/scene/Object.h"
#include "screens/GameState.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class CoinPart;

// The home screen ("Home"), the first screen after start and the one every "Home" button
// leads to. It shows the next level's number and the coin balance; Play resumes an
// unfinished level straight into the in-game screen or opens the pre-level booster
// selection; the coin button opens the coin shop, the gear the settings, the cup the
// leaderboard, the collection button a "coming soon" notice. The back key sends the
// application to the background. The two chests sit in the anchors "LevelChest" and
// "StarChest" of the layout.
class StateHome : public GameState {
 public:
  // Builds the screen's layout (screens/layout/HomeLayout.cpp) and hands it to the state machine.
  static StateHome* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float RESUME_DELAY = 0.5f;
  static constexpr float SETTING_FADE = 0.3f;

  engine::Ref<engine::Image> ImageSetting;
  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::GameObject> TRButton;
  engine::Ref<engine::Text> CoinQuanlity;
  engine::Ref<CoinPart> coinPart;
  engine::Ref<engine::RectTransform> Coin;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  // Sends the application to the background, unless a transition runs or the shop, the
  // settings or the chest popup is on screen.
  void OnKeyBack() override;

  void OnPlayClicked();
  void OnShopClicked();
  void OnSettingClicked();
  void OnLeaderboardClicked();
  void OnRatingClicked() {}
  void OnButtonCollectionClicked();
  void UpdateCoinQuanlity();
  void ShowTopRightFunctionButton();
  void HideTopRightFunctionButton();
  // `volume` coins were won here (a chest): adds them and flies them to the counter.
  void DoAnimIncreaseGem(int volume);

  bool playPressed() const { return isPressedButtonPlay; }

 private:
  // Set by the first Play tap; cleared when this screen is entered again or the booster
  // selection it opened has closed, so a second tap while the first is starting does nothing.
  bool isPressedButtonPlay = false;
};
