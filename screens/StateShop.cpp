#include "screens/StateShop.h"

#include "screens/StateManager.h"

void StateShop::OnCloseClicked() {
  if (!IsClosing()) StateManager::I()->ExitPopUp();
}
