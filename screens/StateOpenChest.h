#pragma once

#include "data/ChestReward.h"
#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The popup "OpenChest": the chest the player opened on the home screen bursts open and
// shows its reward — coins and two boosters. The reward was drawn and stored when the
// chest was opened (HomeChests), so this popup only shows the stored one, and shows the
// same one again if the game was left before Claim. Claim, the only way out, grants it
// once and lets the home screen fly the coins to its counter.
class StateOpenChest : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/OpenChestLayout.cpp) and hands it to the state machine.
  static StateOpenChest* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr const char* LIGHT_TWEEN_ID = "open_chest_light";
  static constexpr float PUNCH_DELAY = 0.5f;
  static constexpr float OPEN_DELAY = 0.65f;
  static constexpr float ROW_WIDTH_TWO = 790;
  static constexpr float ROW_WIDTH_ONE = 570;

  // Which chest the home screen opened (the stored reward says it too).
  static inline bool IsStarChest = false;

  // ----- scene values
  engine::Ref<engine::Image> ImageChest;
  engine::Ref<engine::GameObject> Hint;
  engine::Ref<engine::GameObject> Freeze;
  engine::Ref<engine::GameObject> Magnet;
  engine::Ref<engine::GameObject> ExtraTime;
  engine::Ref<engine::RectTransform> CanvasGroupReward;
  engine::Ref<engine::Text> TextCoinQuanlity;
  engine::Ref<engine::Text> TextHintQuanlity;    // first slot (hint or freeze)
  engine::Ref<engine::Text> TextFreezeQuanlity;  // second slot (magnet or extra time)
  engine::Ref<engine::Button> ButtonClaim;

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void OnClaimClick();

  // The reward shown (and granted by Claim).
  const ChestReward& reward() const { return reward_; }
  bool claimed() const { return claimed_; }

 private:
  void ShowReward();
  void ShowChest(bool open);

  ChestReward reward_;
  bool claimed_ = false;
};
