#include "screens/StateManager.h"

#include <algorithm>

#include "engine/core/Log.h"

void StateManager::LoadState(const std::string& name) {
  if (isBusy_) return;
  currentState_ = name;
}

void StateManager::LoadPopup(const std::string& name) {
  if (std::find(showingPopups_.begin(), showingPopups_.end(), name) != showingPopups_.end()) return;
  showingPopups_.push_back(name);
  opened_.push_back(name);
}

void StateManager::ExitPopUp() {
  if (showingPopups_.empty()) {
    engine::Log::Info("NO CURRENT POP-UP");
    return;
  }
  showingPopups_.pop_back();
}

void StateManager::ExitPopUpAll() { showingPopups_.clear(); }
