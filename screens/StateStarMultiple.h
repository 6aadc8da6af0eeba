#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <array>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// The popup "StarMultiple", from the third level on after the clear's bonus stars were
// counted. It offers the level's stars (StateGame::StarCount) to the star chest plainly
// (Claim) or multiplied for a rewarded video (Claim xN). The multiplier is a timing game:
// an indicator sweeps to and fro over a scale whose middle gives x5 and whose ends give
// x2, and the zone it is in when the player taps is the one applied. Either claim banks
// the stars and goes on to the clear popup or the pack progress popup.
//
// One claim per opening: after the video has paid (or the plain claim was taken) the
// buttons take no more taps. A video that could not be shown or was left early grants
// nothing, and the indicator sweeps on.
class StateStarMultiple : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/StarMultipleLayout.cpp) and hands it to the state machine.
  static StateStarMultiple* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr const char* LIGHT_TWEEN_ID = "star_multiple_light";
  static constexpr const char* INDICATOR_TWEEN_ID = "Indicator";
  static constexpr float SWEEP_DURATION = 1.0f;
  static constexpr float REFRESH_INTERVAL = 0.5f;
  static constexpr int FLYING_STARS = 10;

  // ----- scene values
  engine::Ref<engine::GameObject> StarTemplate;
  engine::Ref<engine::RectTransform> StarTargetl;
  engine::Ref<engine::Button> ButtonMultiple;
  engine::Ref<engine::Button> ButtonClaim;
  engine::Ref<engine::Text> TextMultiple;
  engine::Ref<engine::Text> TextStarQuanlity;
  engine::Ref<engine::RectTransform> Indicator;
  engine::Vec2 MoveLimit{-267, 267};
  // Zone bounds from the middle outwards (the fourth is the scale's end).
  std::array<float, 4> levels{60.9f, 157.7f, 235.4f, 309.1f};

  // The multiplier of an indicator at anchored x `x`: x5 in the middle, x2 at the ends.
  static int MultipleIndexAt(float x, const std::array<float, 4>& bounds);
  int MultipleIndex() const;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void Update() override;

  void OnClaimClicked();
  void OnMultipleClaimClicked();

  bool didGetStars() const { return didGetStars_; }
  bool videoPending() const { return videoPending_; }
  int multipleIndex() const { return multipleIndex_; }

 private:
  void ShowMultiple(int m);
  void ShowStars(int stars);
  void PlaceStarTarget();
  void RefreshVideoButton();
  void DecideWhereToGo();
  engine::Routine RewardAnimation(int m, int stars);
  void FlyStar(int index, engine::Vec3 target);

  bool didGetStars_ = false;
  bool claimed_ = false;
  bool videoPending_ = false;
  int multipleIndex_ = 5;
  int curMultipleIndex_ = 5;
  float timer_ = 0;
};
