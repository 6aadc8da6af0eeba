/*
 * Checks the setting, maps the requested kind to the engine's and plays it through the current
 * scene's haptics.
 */
#include "ui/VibrateManager.h"

#include "data/GameData.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"

void VibrateManager::Haptic(HapticTypes types) {
  if (!GameData::GetIsVibrate()) return;
  PlayImpact(types);
}

void VibrateManager::PlayImpact(HapticTypes types) {
  engine::Scene* scene = engine::Scene::Current();
  // The service belongs to a scene, so without a current one the request is dropped.
  if (!scene) return;
  // Every kind other than MediumImpact plays as light.
  const engine::HapticImpact kind = types == HapticTypes::MediumImpact
                                        ? engine::HapticImpact::Medium
                                        : engine::HapticImpact::Light;
  scene->GetSystem<engine::Haptics>().Play(kind);
}
