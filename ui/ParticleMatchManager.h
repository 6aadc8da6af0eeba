#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class GameObject;
}

// Plays the burst where a matched pair meets: a copy of one of its burst templates,
// lent by the object pool, put at the meeting point and played; the copy gives itself
// back when its particles are gone (ParticleDespawner), so bursts that overlap never
// run out. The burst is only seen: its randomness is its own, never the game's.
class ParticleMatchManager : public MonoSingleton<ParticleMatchManager> {
 public:
  static constexpr float PARTICLE_HEIGHT = 3;

  // The burst templates (particle effects with a ParticleDespawner); the game's own
  // when the scene gives none.
  std::vector<engine::Ref<engine::GameObject>> particles;

  void Awake() override;
  void Start() override;
  // Plays a burst at (pos.x, 3, pos.z); returns it (null without templates).
  engine::GameObject* PlayParticle(engine::Vec3 pos);

  int playedCount() const { return played_; }
  engine::Vec3 lastPosition() const { return lastPosition_; }

  // The game's burst: gold stars, white puffs and a ring of light.
  static engine::GameObject* BuildMatchBurst(engine::Scene& scene);

 private:
  engine::RandomGenerator rng_{0x6d61746368};
  int played_ = 0;
  engine::Vec3 lastPosition_;
};
