/*
 * Produces the random numbers, with every float, range and point derived from NextU32. Each draw
 * advances the one shared state, so replaying a seed needs the same calls in the same order. The
 * Random functions use the current scene's generator and need a scene to be current.
 */
#include "engine/platform/Random.h"

#include "engine/scene/Scene.h"

namespace engine {

void RandomGenerator::InitState(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t RandomGenerator::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // Masking with 31 makes the left shift 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the distribution exactly uniform.
  uint32_t threshold = (0u - span) % span;
  // The threshold equals 2^32 mod span. For span 10 it is 6, so draws 0 to 5 are repeated and the
  // 4294967290 left divide evenly by 10.
  uint32_t r;
  do {
    r = NextU32();
  } while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float RandomGenerator::Value() {
  // 24 random bits over [0, 2^24 - 1] mapped onto [0, 1] inclusive.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec2 RandomGenerator::InsideUnitCircle() {
  for (;;) {
    // Points in the square's corners are redrawn, so the number of draws varies. Braces fix the
    // order: x is drawn before y.
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vec3 RandomGenerator::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

RandomGenerator& Random::Generator() { return Scene::Current()->random(); }
int Random::Range(int a, int b) { return Generator().Range(a, b); }
float Random::Range(float a, float b) { return Generator().Range(a, b); }
float Random::value() { return Generator().Value(); }
Vec2 Random::insideUnitCircle() { return Generator().InsideUnitCircle(); }
void Random::InitState(uint64_t seed) { Generator().InitState(seed); }

}  // namespace engine
