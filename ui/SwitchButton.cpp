/*
 * Picks the sprite for a state; without a target image nothing happens.
 */
#include "ui/SwitchButton.h"

#include "engine/ui/Image.h"

void SwitchButton::Show(bool on) {
  if (_targetImage) _targetImage->sprite = on ? _spriteOn : _spriteOff;
}
