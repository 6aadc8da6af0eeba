#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class ParticleSystem;
}

// Sits on a pooled particle effect and gives the effect back to the pool once it has
// finished (no particle left, none still to come), so an effect can be spawned and
// forgotten.
class ParticleDespawner : public engine::Cloneable<ParticleDespawner> {
 public:
  // The effect watched; the particle system on this object when unset (a copy made by
  // the pool watches its own, not its template's).
  engine::Ref<engine::ParticleSystem> ps;

  void Update() override;
};
