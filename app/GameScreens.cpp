/*
 * Assembles the game's screens in one scene around a single state manager. It finds or creates
 * that manager, makes sure it carries the component that answers gameplay events, lets the screen
 * classes build their own layouts, and finishes with the manager's shield. Nothing is kept here
 * between calls, so the scene itself is searched to tell whether the work was done before.
 */
#include "app/GameScreens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/ScreenEvents.h"
#include "screens/StateAdbreak.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateClear.h"
#include "screens/StateFail.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLeaderboard.h"
#include "screens/StateManager.h"
#include "screens/StateNewPack.h"
#include "screens/StateNewPackProgress.h"
#include "screens/StateOpenChest.h"
#include "screens/StatePause.h"
#include "screens/StateRating.h"
#include "screens/StateSetting.h"
#include "screens/StateShop.h"
#include "screens/StateShopBooster.h"
#include "screens/StateShopSingle.h"
#include "screens/StateStarMultiple.h"
#include "screens/StateTimeUp.h"
#include "screens/StatusPanel.h"

void BuildGameScreens(engine::Scene& scene) {
  // The pause screen stands for the whole set: finding one means an earlier call got at least that
  // far, so this one leaves before it builds duplicates.
  if (scene.FindObjectOfType<StatePause>(true)) return;  // already built
  // An object of that name without the component is not extended: a new object is created to carry
  // the manager.
  engine::GameObject* managerObject = scene.Find("StateManager");
  StateManager* states = managerObject ? managerObject->GetComponent<StateManager>() : nullptr;
  if (!states) states = scene.CreateGameObject("StateManager")->AddComponent<StateManager>();
  // The screens answer what the gameplay tells them.
  if (!states->GetComponent<ScreenEvents>()) states->gameObject().AddComponent<ScreenEvents>();

  // Screens are created in this order: it is their drawing order among equals and the
  // order in which the state machine finds them.
  StateGame::BuildLayout(scene, *states);
  StateHome::BuildLayout(scene, *states);
  StatePause::BuildLayout(scene, *states);
  StateBoosterSelection::BuildLayout(scene, *states);
  StateShopBooster::BuildLayout(scene, *states);
  StateShopSingle::BuildLayouts(scene, *states);
  StateAdbreak::BuildLayout(scene, *states);
  StateClear::BuildLayout(scene, *states);
  StateTimeUp::BuildLayout(scene, *states);
  StateFail::BuildLayout(scene, *states);
  StateStarMultiple::BuildLayout(scene, *states);
  StateOpenChest::BuildLayout(scene, *states);
  StateNewPackProgress::BuildLayout(scene, *states);
  StateNewPack::BuildLayout(scene, *states);
  StateRating::BuildLayout(scene, *states);
  StateShop::BuildLayout(scene, *states);
  StateSetting::BuildLayout(scene, *states);
  StateLeaderboard::BuildLayout(scene, *states);
  // Takes no state manager, unlike the layouts above.
  StatusPanel::BuildLayout(scene);
  states->BuildShield(scene);
}
