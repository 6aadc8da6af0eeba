#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

// A value drawn uniformly between two bounds for each particle.
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float value) : min(value), max(value) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

enum class ParticleShape {
  Point,       // all from the centre, in every direction
  Sphere,      // from inside a ball, outwards
  Hemisphere,  // the upper (+y) half of the ball
  Circle,      // from a disc in the local xz plane, outwards along it
  Cone,        // from a disc, within coneAngle of local +y
};
enum class ParticleSprite { SoftDot, Star, Ring };
enum class ParticleBlend { Alpha, Additive };
enum class ParticleSimulationSpace { World, Local };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vec3 position;  // world or local, after the system's simulation space
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float rotation = 0;         // degrees, in the screen plane
  float angularVelocity = 0;  // degrees per second
  Color colour;
};

// A small CPU particle system: bursts and a steady rate over a cycle of `duration`
// seconds, particles with a random lifetime, speed, size, rotation and colour, pulled by
// gravity and slowed by drag, shrinking and fading over their life. Drawn as
// camera-facing sprites.
//
// It is simulated in the render phase of every frame while its object is active (on
// unscaled time unless told otherwise), headless too, so IsAlive() tells the truth in
// tests and in the pools that wait for effects to finish. Play / Stop / Pause / Clear /
// IsAlive act on the child systems too unless asked not to; Play leaves systems of
// inactive objects alone (activate first, then play).
class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  // ----- main
  float duration = 1;  // seconds of one emission cycle
  bool loop = false;
  bool playOnAwake = true;  // starts playing whenever the object becomes active, if stopped
  MinMaxFloat startLifetime{1};
  MinMaxFloat startSpeed{3};
  MinMaxFloat startSize{0.3f};
  MinMaxFloat startRotation{0};          // degrees
  MinMaxFloat angularVelocity{0};        // degrees per second
  Color startColorMin = Color::White();  // each particle gets a random blend of the two
  Color startColorMax = Color::White();
  float gravityModifier = 0;  // 1 pulls down at 9.81 units/s²
  float drag = 0;             // fraction of the speed lost per second
  int maxParticles = 500;
  // ----- emission
  float rateOverTime = 0;  // particles per second
  std::vector<ParticleBurst> bursts;
  // ----- shape (local to the object)
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25;  // degrees
  // ----- over the lifetime (t from 0 at birth to 1 at death)
  float endSizeScale = 1;           // size multiplier reached at t = 1
  Color endColor = Color::White();  // colour multiplier reached at t = 1
  float fadeIn = 0;                 // part of the life spent fading in
  float fadeOut = 0.3f;             // part of the life spent fading out
  // ----- look and time
  ParticleSprite sprite = ParticleSprite::SoftDot;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
  bool useUnscaledTime = true;
  uint32_t randomSeed = 0;  // 0: a seed of its own, from the scene's renderer

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Has live particles or will still emit some (a paused system counts).
  bool IsAlive(bool withChildren = true) const;
  // Emits `count` particles now, playing or not (capped at maxParticles).
  void Emit(int count);
  // Advances the simulation by `dt` seconds if playing. The render phase calls it.
  void Simulate(float dt);

  // Still true after Stop while the particles it has live on.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Where a particle is drawn, its size and colour now.
  Vec3 WorldPosition(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  Color CurrentColour(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  friend class RenderWorld;

  void PlaySelf();
  void EmitDue(float from, float to, float dt);
  void UpdateParticles(float dt);
  Particle MakeParticle();
  template <class Fn>
  void ForEachSystem(bool withChildren, Fn fn);

  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  std::vector<char> burstDone_;
  std::vector<Particle> particles_;
  RandomGenerator rng_{0x9a27};
  RenderSlot slot_;
};

}  // namespace engine
