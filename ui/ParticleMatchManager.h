#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

// Plays the burst where a matched pair meets.
class ParticleMatchManager : public MonoSingleton<ParticleMatchManager> {
 public:
  void PlayParticle(engine::Vec3 pos) { played.push_back({pos.x, 3, pos.z}); }

  std::vector<engine::Vec3> played;
};
