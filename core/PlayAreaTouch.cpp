/*
 * Passes presses and releases to GameManager while the component is enabled; other phases are
 * accepted without action, and with no GameManager the event is declined.
 */
#include "core/PlayAreaTouch.h"

#include "core/GameManager.h"
#include "engine/scene/Scene.h"

void PlayAreaTouch::OnEnable() { scene().input().AddReceiver(this, kPriority); }
void PlayAreaTouch::OnDisable() { scene().input().RemoveReceiver(this); }

bool PlayAreaTouch::OnPointer(const engine::PointerEvent& event) {
  GameManager* gm = GameManager::I();
  if (!gm) return false;
  if (event.phase == engine::PointerPhase::Down) gm->PointerDown();
  else if (event.phase == engine::PointerPhase::Up) gm->PointerUp();
  return true;
}
