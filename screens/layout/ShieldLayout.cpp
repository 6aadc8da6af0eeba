/*
 * Creates a canvas of its own at SHIELD_SORTING_ORDER and stores the input shield built on it in
 * Shield.
 */
#include "screens/StateManager.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputShield.h"
#include "engine/ui/UiFactory.h"

void StateManager::BuildShield(engine::Scene& scene) {
  engine::Canvas* canvas =
      engine::UiFactory::CreateCanvas(scene, "ShieldCanvas", SHIELD_SORTING_ORDER);
  Shield = engine::UiFactory::CreateShield(&canvas->gameObject());
}
