#pragma once

#include "engine/scene/Object.h"
#include "screens/BoosterType.h"
#include "screens/SimplePopup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The pre-level booster selection ("StateBoosterSelect"), before every level started from
// the home screen, the clear, fail or pause popup. It shows the level number and the two
// pre-level boosters, the magnet (from shown level 15) and extra time (from shown level
// 20), each in one of five looks: locked, unlocked, switched on, switched off, out of
// stock. A tap switches an owned booster on or off (the choice is stored in "magnetActive"
// / "timeActive" and kept for later levels), or opens the booster shop when none is owned.
// Play closes every popup, consumes the boosters switched on, starts the level and
// switches to the in-game screen, after an interstitial when pacing allows one.
class StateBoosterSelection : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/BoosterSelectionLayout.cpp) and hands it to the state machine.
  static StateBoosterSelection* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr const char* KEY_MAGNET_ACTIVE = "magnetActive";
  static constexpr const char* KEY_TIME_ACTIVE = "timeActive";
  // Stored level above which each pre-level booster is unlocked (shown levels 15 and 20).
  static constexpr int MAGNET_UNLOCK_ABOVE = 13;
  static constexpr int TIME_UNLOCK_ABOVE = 18;

  // Set by the home screen before opening; cleared at every entry.
  static inline bool IsFromHome = false;
  // Set by the fail and pause popups on a restart; tells the level start it is one.
  static inline bool OpenWhenRestart = false;
  static bool IsMagnetActive();
  static bool IsTimeActive();

  // The looks of one pre-level booster.
  struct PreBooster {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> LockedPart, UnlockedPart, ActivePart, DisactivePart,
        OutOfStockPart;
    engine::Ref<engine::Text> Quantity;
  };

  engine::Ref<engine::Text> LevelText;
  PreBooster magnet, extraTime;
  engine::Ref<engine::Button> ButtonPlay;
  engine::Ref<engine::GameObject> ButtonClose;

  void OnEnter(bool isAnim) override;
  // With the close button shown (opened from the home screen), the back key closes too.
  void OnKeyBack() override;
  void OnMagnetClicked();
  void OnTimeBoosterClicked();
  // The "+" of an unlocked pre-level booster: its own shop, which reopens this popup.
  void OnBuyMoreClicked(BoosterType type);
  void OnCloseClicked();
  void OnPlayClicked();
  void CheckHistoryAndUpdateUI();

  // The level start that follows Play.
  static void StartLevel();

  bool isAnimating() const { return isAnimating_; }

 private:
  void OnPreBoosterClicked(BoosterType type);
  void SetActive(BoosterType type, bool on);
  PreBooster& Parts(BoosterType type) { return type == BoosterType::Magnet ? magnet : extraTime; }
  static bool Unlocked(BoosterType type);
  static int Owned(BoosterType type);

  bool isAnimating_ = false;
  bool played_ = false;
  bool fromHome_ = false;
};
