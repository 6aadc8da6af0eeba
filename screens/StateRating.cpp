/*
 * Offers two answers that both lead to the booster selection. TakeChoice lets one of them through
 * per opening, and OnEnter arms it again.
 */
#include "screens/StateRating.h"

#include "screens/StateBoosterSelection.h"
#include "screens/StateManager.h"
#include "services/analytics/GameEventLog.h"
#include "services/platform/RatingCotroller.h"

void StateRating::OnEnter(bool isAnim) {
  choiceMade_ = false;
  SimplePopup::OnEnter(isAnim);
}

bool StateRating::TakeChoice() {
  if (choiceMade_ || IsClosing()) return false;
  choiceMade_ = true;
  return true;
}

void StateRating::OnRateClicked() {
  if (!TakeChoice()) return;
  StateManager::I()->ExitPopUp();
  RatingCotroller::Rate();
  // This static is shared with the pause popup's Restart, which sets it to true, so it is reset
  // before the selection opens.
  StateBoosterSelection::OpenWhenRestart = false;
  StateManager::I()->LoadPopup("StateBoosterSelect");
  GameEventLog::LogRate();
}

void StateRating::OnCloseClicked() {
  if (!TakeChoice()) return;
  StateManager::I()->ExitPopUp();
  StateBoosterSelection::OpenWhenRestart = false;
  StateManager::I()->LoadPopup("StateBoosterSelect");
}
