#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Seeded generator (PCG32). Each scene owns one, so a seed replays a level exactly.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0) { InitState(seed); }
  void InitState(uint64_t seed);
  uint32_t NextU32();
  // Uniform int in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float Value();
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// Static access to the current scene's generator, for game code.
class Random {
 public:
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static Vec2 insideUnitCircle();
  static void InitState(uint64_t seed);
  static RandomGenerator& Generator();
};

}  // namespace engine
