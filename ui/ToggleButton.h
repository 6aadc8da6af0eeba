#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

// A settings switch that shows its state with one of two sprites on `status`. The base
// class shows what it is told; derived switches own a stored setting. OnClicked and
// UpdateStatus() are wired to the switch's button and to its screen's entry.
class ToggleButton : public engine::Cloneable<ToggleButton> {
 public:
  engine::Ref<engine::Image> status;
  engine::SpritePtr onSprite, offSprite;

  void UpdateStatus(bool isOn);
  virtual void UpdateStatus() {}
  virtual void OnClicked() {}
};
