#include "ui/ButtonVibrate.h"

#include "data/GameData.h"
#include "ui/VibrateManager.h"

void ButtonVibrate::UpdateStatus() { UpdateStatus(GameData::GetIsVibrate()); }

void ButtonVibrate::OnClicked() {
  bool wasOn = GameData::GetIsVibrate();
  GameData::SetIsViBrate(wasOn ? 0 : 1);
  // Straight to the haptics service: the setting has just been switched on.
  if (!wasOn) VibrateManager::PlayImpact(HapticTypes::LightImpact);
  UpdateStatus();
}
