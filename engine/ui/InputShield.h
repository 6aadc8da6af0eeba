#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// An invisible graphic that swallows every touch on the screen while its touch-target
// flag (`raycastTarget`) is on, whatever its own rectangle. Put it above what it
// should cover: the elements drawn after it (and canvases sorted above it) still get
// their touches. Screens turn it on during transitions and reward animations.
class InputShield : public Cloneable<InputShield, Graphic> {
 public:
  InputShield() { raycastTarget = false; }
  void SetBlocking(bool on) { raycastTarget = on; }
  bool blocking() const { return raycastTarget; }

  bool Raycast(Vec2 /*screen*/, const UiDrawState& /*state*/) const override { return true; }

 protected:
  void Emit(Draw2D& /*draw*/, const UiDrawState& /*state*/, Color /*tint*/) const override {}
};

}  // namespace engine
