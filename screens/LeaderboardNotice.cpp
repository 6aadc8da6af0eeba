/*
 * Closes the notice, ignoring further taps while it is already leaving.
 */
#include "screens/LeaderboardNotice.h"

#include "screens/StateManager.h"

void LeaderboardNotice::OnCloseClicked() {
  if (!IsClosing()) StateManager::I()->ExitPopUp();
}
