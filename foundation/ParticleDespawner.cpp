/*
 * Looks up its own object's particle system, polls it on each update and despawns the object when
 * it has died.
 */
#include "foundation/ParticleDespawner.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "foundation/GPoolManager.h"

void ParticleDespawner::Update() {
  if (!ps || &ps->gameObject() != &gameObject()) ps = gameObject().GetComponent<engine::ParticleSystem>();
  if (!ps || ps->IsAlive()) return;
  if (GPoolManager* pool = GPoolManager::I()) pool->Despawn(&gameObject());
}
