#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The pre-level booster selection ("StateBoosterSelect"), shown as its panel, the level
// number and Play (and Close when opened from the home screen). Play closes every popup,
// consumes the pre-level boosters the stored choice switched on, starts the level and
// switches to the in-game screen, after an interstitial when pacing allows one.
class StateBoosterSelection : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/BoosterSelectionLayout.cpp) and hands it to the state machine.
  static StateBoosterSelection* BuildLayout(engine::Scene& scene, StateManager& states);

  // Set by the home screen before opening; cleared at every entry.
  static inline bool IsFromHome = false;
  // Set by the fail and pause popups on a restart; tells the level start it is one.
  static inline bool OpenWhenRestart = false;
  static bool IsMagnetActive();
  static bool IsTimeActive();

  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Button> ButtonPlay;
  engine::Ref<engine::GameObject> ButtonClose;

  void OnEnter(bool isAnim) override;
  void OnCloseClicked();
  void OnPlayClicked();

  // The level start that follows Play.
  static void StartLevel();

 private:
  bool isAnimating_ = false;
  bool played_ = false;
};
