/*
 * Stores the flipped setting, then redraws from the stored value.
 */
#include "ui/SoundButton.h"

#include "data/GameData.h"

void SoundButton::UpdateState() { Show(GameData::GetIsSound()); }

void SoundButton::OnClicked() {
  GameData::SetIsSound(GameData::GetIsSound() ? 0 : 1);
  UpdateState();
}
