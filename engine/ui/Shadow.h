#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A drop shadow under the graphic on the same object: a copy of it in `effectColor`
// moved by `effectDistance` (UI units), or for a plain rounded box a soft shadow of
// `softness` units. Disabling the component hides the shadow (buttons do that while
// held, so that the button seems pressed onto the page).
class Shadow : public Cloneable<Shadow> {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{0, -8};
  float softness = 12;
  // The shadow fades with the graphic's own alpha.
  bool useGraphicAlpha = true;
};

}  // namespace engine
