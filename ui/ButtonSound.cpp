/*
 * A click stores the flipped setting first, then refreshes the switch from the stored value.
 */
#include "ui/ButtonSound.h"

#include "data/GameData.h"

void ButtonSound::UpdateStatus() { UpdateStatus(GameData::GetIsSound()); }

void ButtonSound::OnClicked() {
  GameData::SetIsSound(GameData::GetIsSound() ? 0 : 1);
  UpdateStatus();
}
