#include "screens/StateSetting.h"

#include "screens/StateManager.h"

void StateSetting::OnCloseClicked() {
  if (!IsClosing()) StateManager::I()->ExitPopUp();
}
