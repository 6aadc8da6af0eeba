#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class StateHome;

// The two chests of the home screen, each with its progress as "count/target" and a bar:
// the level chest, ready every 5 levels, and the star chest, ready at 1000 stars. A
// ready chest pulses and its button wakes; a tap opens it: the chest's progress is
// consumed and its reward drawn and stored in one step, and the chest popup
// ("OpenChest") shows that reward until Claim grants it. A reward drawn but not claimed
// (the game was closed or killed in the popup) is offered again, unchanged, the next
// time the home screen is in front.
//
// Lives on the home screen, in the layout's "LevelChest" and "StarChest" places; it
// refreshes itself whenever the home screen is entered.
class HomeChests : public engine::Component {
 public:
  // Builds both chests into the home screen's anchors (screens/layout/HomeChestsLayout.cpp).
  static HomeChests* BuildLayout(engine::Scene& scene, StateHome& home, engine::GameObject* levelAnchor,
                                 engine::GameObject* starAnchor);

  static constexpr float PULSE_SCALE = 1.07f;
  static constexpr float PULSE_DURATION = 0.5f;

  // ----- scene values
  engine::Ref<StateHome> home;
  engine::Ref<engine::Text> TextLevelChestProgress;
  engine::Ref<engine::Text> TextStarChestProgress;
  engine::Ref<engine::Image> ImageProgressLevel;
  engine::Ref<engine::Image> ImageProgressStar;
  engine::Ref<engine::Button> ButtonLevelChest;
  engine::Ref<engine::Button> ButtonStarChest;
  engine::Ref<engine::GameObject> LevelChestIncompletePart;
  engine::Ref<engine::GameObject> LevelChestCompletePart;
  engine::Ref<engine::GameObject> StarChestInconpletePart;
  engine::Ref<engine::GameObject> StarChestCompletePart;
  engine::Ref<engine::RectTransform> StarChestImage;
  engine::Ref<engine::RectTransform> LevelChestImage;

  // Both chests from the stored progress: texts, bars, looks, pulse, buttons.
  void UpdateProgressChest();
  void OnStarChestClicked();
  void OnLevelChestClicked();
  // Stops both pulses (the home screen is left).
  void StopPulses();
  void Update() override;

  static bool IsStarChestReady();
  static bool IsLevelChestReady();
  // The level chest's bar: the progress through the current block of 5 levels, 0..1.
  static float LevelChestFill(int level, int next);

  bool starPulsing() const { return SequenceStarChest.IsActive(); }
  bool levelPulsing() const { return SequenceLevelChest.IsActive(); }

 private:
  void OpenChest(bool isStarChest);
  void ShowChest(bool ready, engine::Button* button, engine::GameObject* incomplete,
                 engine::GameObject* complete, engine::RectTransform* image, engine::Tween& pulse);
  bool HomeInFront() const;

  engine::Tween SequenceLevelChest;
  engine::Tween SequenceStarChest;
};
