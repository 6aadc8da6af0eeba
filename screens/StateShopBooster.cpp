#include "screens/StateShopBooster.h"

#include "core/GameManager.h"
#include "screens/ComboBar.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

const char* StateShopBooster::KindName(::BoosterType type) {
  switch (type) {
    case ::BoosterType::Hint:
      return "Hint";
    case ::BoosterType::Freeze:
      return "Freeze";
    case ::BoosterType::Magnet:
      return "Magnet";
    case ::BoosterType::ExtraTime:
      return "ExtraTime";
  }
  return "";
}

void StateShopBooster::OnEnter(bool isAnim) {
  closed_ = false;
  SimplePopup::OnEnter(isAnim);
}

void StateShopBooster::OnCloseClicked() {
  if (closed_ || IsClosing()) return;
  closed_ = true;
  StateManager::I()->ExitPopUp();
  if (BoosterType == ::BoosterType::Hint || BoosterType == ::BoosterType::Freeze) {
    if (GameManager* gm = GameManager::I()) gm->SetDisableTouch(false);
    if (ComboBar* bar = ComboBar::I()) bar->ForceResumeCombo();
    if (StateGame* game = StateGame::I()) game->UpdateBoosterUI();
  } else {
    StateManager::I()->LoadPopup("StateBoosterSelect");
  }
}
