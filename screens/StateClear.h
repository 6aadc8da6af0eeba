#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The popup "Clear", after a level was cleared and its stars banked. It shows the
// progress towards the next pack of models (animated by one level's worth; both buttons
// are dead until it has run) and offers Next (the booster selection of the next level,
// now and then by way of the rating request) and Home (after an interstitial when pacing
// allows one). When a chest is ready Next gives way to a caption that sends the player
// home, where the chest is claimed. One choice per opening.
class StateClear : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/ClearLayout.cpp) and hands it to the state machine.
  static StateClear* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr float PROGRESS_DELAY = 0.3f;
  static constexpr float PROGRESS_DURATION = 1.0f;

  engine::Ref<engine::Text> TextReward;
  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::Button> ButtonNext;
  engine::Ref<engine::Button> ButtonHome;
  engine::Ref<engine::Image> ProgressImage;
  engine::Ref<engine::Text> ProgressText;
  engine::Ref<engine::GameObject> HasPackToUnlockPart;
  engine::Ref<engine::GameObject> NoPackToUnlockPart;
  engine::Ref<engine::GameObject> NewPackPart;

  void OnEnter(bool isAnim) override;
  void OnNextClicked();
  void OnHomeClicked();

  // A chest waits at home: the star chest is full or the level chest's level is reached.
  static bool IsChestReady();
  // Whether Next leads to the rating request now (it also needs the day's first offer).
  bool RatingDue() const;
  // The integer nearest to x, halves to the even neighbour.
  static int Nearest(double x);

  int count() const { return count_; }

 private:
  void RunProgressAnimation();
  void SetProgress(float value);
  bool TakeChoice();
  void GoHome();

  // Entries since the application started.
  int count_ = 0;
  bool choiceMade_ = false;
};
