#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the drawing and the touches of everything under its object to its
// rectangle (the upright bounds of it on the screen). Scroll views use it for their
// viewport.
class RectMask2D : public Cloneable<RectMask2D> {};

}  // namespace engine
