#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "foundation/SingletonMono.h"

#include <string>
#include <vector>

namespace engine {
class InputShield;
class Scene;
}
class GameState;
class StateGame;
class StateHome;
class StateTimeUp;
class StateSetting;
class StateShop;
class StateOpenChest;

// The screen and popup state machine. Exactly one state (a full screen: "Home" or
// "Game") is current; popups are shown on top of it as a stack, the last opened on top,
// and only the top one is closed. Screens are found by the names of their scene objects.
// Transitions are routines on real time; while one runs, an invisible full-screen shield
// swallows every touch. The back key goes to the top popup, or to the current state.
//
// A single scene instance, created with the scene's screens (see BuildGameScreens). In a
// scene built without any screen (gameplay alone, headless) it keeps the popup stack by name
// and opens and closes at once, so that the game's flow still runs and can be followed.
class StateManager : public Pelorin::SingletonMono<StateManager> {
 public:
  static constexpr float STATE_CHANGE_DURATION = 0.3f;
  static constexpr float EXIT_ALL_DURATION = 0.4f;
  // Canvas sorting: states at 0, popups above in the order they were opened, the shield
  // above everything.
  static constexpr int POPUP_SORTING_BASE = 100;
  static constexpr int SHIELD_SORTING_ORDER = 30000;

  // ----- scene values
  std::vector<engine::Ref<GameState>> states;
  std::vector<engine::Ref<GameState>> popups;
  engine::Ref<engine::InputShield> Shield;
  engine::Ref<StateGame> stateGame;
  engine::Ref<StateHome> stateHome;
  engine::Ref<StateTimeUp> stateTimeUp;
  // Looked up by name when the manager starts ("Setting", "Shop", "OpenChest").
  engine::Ref<StateSetting> stateSetting;
  engine::Ref<StateShop> stateShop;
  engine::Ref<StateOpenChest> stateOpenChest;

  // The state entered at start: "Home", or "Game" when a designer's shortcut starts a
  // level at once.
  std::string firstStateName = "Home";

  // Builds the shield's canvas above every screen (screens/layout/ShieldLayout.cpp).
  void BuildShield(engine::Scene& scene);

  void Start() override;
  void Update() override;

  // Changes the current state; ignored while busy or when `name` is already current.
  void LoadState(const std::string& name);
  // Opens `name` on top unless a popup of that name is open (closing ones count).
  // Returns whether an opening started.
  bool LoadPopup(const std::string& name);
  void ExitPopUp();
  void ExitPopUpAll();

  GameState* FindStateByName(const std::string& name) const;
  GameState* FindPopupByName(const std::string& name) const;
  std::string CurrentStateName() const;
  GameState* CurrentState() const { return currentGameState_.get(); }

  void EnableShield();
  void DisableShield();
  bool IsShieldOn() const { return shield_; }
  // Keeps the shield up through the DisableShield calls of the transitions until released:
  // work that outlasts a transition (a resumed level being rebuilt, a payment being shown)
  // holds it, so that no touch lands before that work has run.
  void HoldShield();
  void ReleaseShield();
  bool IsShieldHeld() const { return shieldHolds_ > 0; }
  bool IsBusy() const { return isBusy_; }

  // The popup stack by name, bottom first.
  const std::vector<std::string>& showingPopups() const { return showingNames_; }
  const std::vector<engine::Ref<GameState>>& showingPopupStates() const { return showingPopups_; }
  bool IsPopupShowing(const std::string& name) const;
  // False in a scene built without screens.
  bool HasScreens() const { return !states.empty() || !popups.empty(); }
  // Every popup ever opened, in order (tests and the autoplay runner read the flow here).
  const std::vector<std::string>& openedPopups() const { return opened_; }
  std::string TopPopup() const { return showingNames_.empty() ? "" : showingNames_.back(); }

 private:
  engine::Routine ChangeState(engine::Ref<GameState> next);
  engine::Routine OpenPopup(engine::Ref<GameState> popup);
  engine::Routine ClosePopup();
  engine::Routine CloseAllPopups();
  void Push(GameState* popup);
  void Remove(GameState* popup);
  void HideTopRightButtons();
  // The start-up work (every screen initialised and hidden, "Home" entered), run at the
  // first frame or by the first call that needs the screens, whichever comes first.
  void EnsureStarted();

  engine::Ref<GameState> currentGameState_;
  std::vector<engine::Ref<GameState>> showingPopups_;
  std::vector<std::string> showingNames_;
  std::vector<std::string> opened_;
  int nextPopupOrder_ = 0;
  bool shield_ = false;
  int shieldHolds_ = 0;
  bool isBusy_ = false;
  bool started_ = false;
};
