/*
 * Decides which screen the player faces and whether it is ready for a tap, by reading the state
 * manager, the canvas and running tweens. It keeps no state of its own, so callers ask again each
 * frame.
 */
#include "app/journey/ScreenWatch.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "engine/ui/Image.h"

// The last popup in the list is the top one and wins over the current state.
GameState* ScreenWatch::Front(const StateManager& states) {
  const auto& popups = states.showingPopupStates();
  if (!popups.empty()) return popups.back().get();
  return states.CurrentState();
}

// A null screen is not open. The cheap state checks come first, then the animations.
bool ScreenWatch::FullyOpen(const StateManager& states, GameState* screen) {
  if (!screen || states.IsBusy() || states.IsShieldOn() || screen->IsClosing()) return false;
  if (!screen->Canvas() || !screen->Canvas()->enabled()) return false;
  // A popup that holds its touches back (an animation it lets finish first) is not open yet.
  if (screen->_canvasGroup && !screen->_canvasGroup->blocksRaycasts) return false;
  if (screen->moveablePanel && engine::DOTween::IsTweening(&screen->moveablePanel->transform()))
    return false;
  // The home screen's gear fades in after the panel.
  if (auto* home = dynamic_cast<StateHome*>(screen); home && home->ImageSetting &&
                                                      engine::DOTween::IsTweening(home->ImageSetting.get()))
    return false;
  // The level screen can be open while its objects are still spawning, so it waits for those too.
  if (screen->gameObject().name() == "Game")
    if (GameManager* gm = GameManager::I(); gm && gm->IsSpawning()) return false;
  return true;
}

std::string ScreenWatch::FullyOpenName(const StateManager& states) {
  GameState* front = Front(states);
  return FullyOpen(states, front) ? front->gameObject().name() : "";
}
