/*
 * Lists the light with its scene's RenderWorld while enabled and takes its unit direction from the
 * transform's forward axis.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward().Normalized(); }

void Light::OnEnable() { scene().GetSystem<RenderWorld>().Add(this); }

void Light::OnDisable() {
  if (RenderWorld* world = scene().FindSystem<RenderWorld>()) world->Remove(this);
}

}  // namespace engine
