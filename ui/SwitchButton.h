#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

// The other settings switch family: `_targetImage` shows `_spriteOn` or `_spriteOff`.
// The state is shown when the component is created and after every click; the base
// shows nothing and does nothing on click.
class SwitchButton : public engine::Cloneable<SwitchButton> {
 public:
  engine::Ref<engine::Image> _targetImage;
  engine::SpritePtr _spriteOn, _spriteOff;

  virtual void UpdateState() {}
  virtual void OnClicked() {}
  void Awake() override { UpdateState(); }

 protected:
  void Show(bool on);
};
