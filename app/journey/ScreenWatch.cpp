#include "app/journey/ScreenWatch.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

GameState* ScreenWatch::Front(const StateManager& states) {
  const auto& popups = states.showingPopupStates();
  if (!popups.empty()) return popups.back().get();
  return states.CurrentState();
}

bool ScreenWatch::FullyOpen(const StateManager& states, GameState* screen) {
  if (!screen || states.IsBusy() || states.IsShieldOn() || screen->IsClosing()) return false;
  if (!screen->Canvas() || !screen->Canvas()->enabled()) return false;
  if (screen->moveablePanel && engine::DOTween::IsTweening(&screen->moveablePanel->transform()))
    return false;
  if (screen->gameObject().name() == "Game")
    if (GameManager* gm = GameManager::I(); gm && gm->IsSpawning()) return false;
  return true;
}

std::string ScreenWatch::FullyOpenName(const StateManager& states) {
  GameState* front = Front(states);
  return FullyOpen(states, front) ? front->gameObject().name() : "";
}
