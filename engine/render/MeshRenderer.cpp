#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void MeshRenderer::OnEnable() { scene().GetSystem<RenderWorld>().Add(this); }

void MeshRenderer::OnDisable() {
  if (RenderWorld* world = scene().FindSystem<RenderWorld>()) world->Remove(this);
}

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }

const Mat4& MeshRenderer::WorldMatrix() const {
  const Transform& t = transform();
  // A child's version moves when any ancestor changes, so the version alone is enough.
  if (t.version() != cache_.version) {
    cache_.world = t.localToWorldMatrix();
    cache_.version = t.version();
  }
  return cache_.world;
}

}  // namespace engine
