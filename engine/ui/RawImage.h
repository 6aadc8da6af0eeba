#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Texture;

// A texture drawn as it is over the element's rectangle, `uvRect` of it (0..1, origin
// at the texture's top-left); for pictures made at run time rather than sprites.
class RawImage : public Cloneable<RawImage, Graphic> {
 public:
  std::shared_ptr<const Texture> texture;
  Rect uvRect{0, 0, 1, 1};

 protected:
  void Emit(Draw2D& draw, const UiDrawState& state, Color tint) const override;
};

}  // namespace engine
