/*
 * Stores the outline's settings, flagging a refresh on each setter call, and lists it with the
 * scene's RenderWorld while enabled.
 */
#include "engine/render/Outline.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Outline::SetOutlineWidth(float pixels) {
  // A negative width becomes 0, for which visibleWhenEnabled() is false.
  width_ = std::max(pixels, 0.0f);
  needsRefresh_ = true;
}

void Outline::SetOutlineColor(Color colour) {
  colour_ = colour;
  needsRefresh_ = true;
}

void Outline::SetMode(OutlineMode mode) {
  mode_ = mode;
  needsRefresh_ = true;
}

void Outline::OnEnable() {
  needsRefresh_ = true;
  scene().GetSystem<RenderWorld>().Add(this);
}

void Outline::OnDisable() {
  if (RenderWorld* world = scene().FindSystem<RenderWorld>()) world->Remove(this);
}

}  // namespace engine
