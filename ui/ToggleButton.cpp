/*
 * Swaps the sprite by the flag passed in and stores no state.
 */
#include "ui/ToggleButton.h"

#include "engine/ui/Image.h"

void ToggleButton::UpdateStatus(bool isOn) {
  if (status) status->sprite = isOn ? onSprite : offSprite;
}
