#pragma once

#include <string>
#include <vector>

#include "foundation/SingletonMono.h"

// The screen and popup state machine. The screens themselves arrive with the UI;
// until then it keeps the popup stack by name, so the game's flow (which popup
// opens when) is real and testable, and it opens nothing on screen.
class StateManager : public Pelorin::SingletonMono<StateManager> {
 public:
  void LoadState(const std::string& name);
  // Opens `name` on top unless a popup of that name is already open.
  void LoadPopup(const std::string& name);
  void ExitPopUp();
  void ExitPopUpAll();
  std::string CurrentStateName() const { return currentState_; }
  void EnableShield() { shield_ = true; }
  void DisableShield() { shield_ = false; }
  bool IsShieldOn() const { return shield_; }
  bool IsBusy() const { return isBusy_; }

  const std::vector<std::string>& showingPopups() const { return showingPopups_; }
  // Every popup ever opened, in order (tests read the game's flow from it).
  const std::vector<std::string>& openedPopups() const { return opened_; }
  std::string TopPopup() const { return showingPopups_.empty() ? "" : showingPopups_.back(); }

 private:
  std::string currentState_;
  std::vector<std::string> showingPopups_;
  std::vector<std::string> opened_;
  bool shield_ = false;
  bool isBusy_ = false;
};
