/*
 * Stores the flipped setting, redraws from it, then requests an impact.
 */
#include "ui/VibrateButton.h"

#include "data/GameData.h"
#include "ui/VibrateManager.h"

void VibrateButton::UpdateState() { Show(GameData::GetIsVibrate()); }

void VibrateButton::OnClicked() {
  GameData::SetIsViBrate(GameData::GetIsVibrate() ? 0 : 1);
  UpdateState();
  // Comes after the setting is stored, because Haptic reads the new value.
  if (VibrateManager* v = VibrateManager::I()) v->Haptic(HapticTypes::LightImpact);
}
