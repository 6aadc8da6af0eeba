/*
 * Spawns, moves, ages and retires the particles of one effect on the CPU, and works out the place,
 * size and colour each has now. Simulate drives it: existing particles are aged and moved first,
 * then the emission cycle is walked through EmitDue, Emit and MakeParticle, so a new particle is
 * first seen at age 0. Two pieces of state work together: emitting_ says whether the cycle still
 * spawns, while state_ normally stays Playing until the last particle is gone. The public controls
 * apply the same per-system step to one system or to a whole object tree.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;
constexpr float MIN_DURATION = 0.01f;

// This system's object and every object below it, inactive ones included: a pooled
// effect is inactive between uses and must still be stoppable and clearable.
template <class Fn>
void VisitTree(const GameObject& root, Fn& fn) {
  std::vector<ParticleSystem*> here;
  root.GetComponents(here);
  for (ParticleSystem* ps : here) fn(*ps);
  for (Transform* child : root.transform().children()) VisitTree(child->gameObject(), fn);
}

}  // namespace

// The callbacks are lambdas written inside member functions, which lets them touch private fields
// of the other systems they are handed. The walk starts at this object, so a second ParticleSystem
// on it is reached too.
template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  VisitTree(gameObject(), fn);
}

void ParticleSystem::Awake() {
  uint32_t seed = randomSeed != 0 ? randomSeed : scene().GetSystem<RenderWorld>().NextParticleSeed();
  rng_.InitState(seed);
}

void ParticleSystem::OnEnable() {
  scene().GetSystem<RenderWorld>().Add(this);
  // A system disabled while playing or paused keeps its state, particles and clock, and carries on
  // from them; only a stopped one starts afresh here.
  if (playOnAwake && state_ == State::Stopped) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (RenderWorld* world = scene().FindSystem<RenderWorld>()) world->Remove(this);
}

// A paused system resumes where it was and an emitting one is left alone. Otherwise a new cycle
// starts, also when old particles are still dying out: they stay and the new ones join them.
void ParticleSystem::PlaySelf() {
  // An inactive system cannot play: it would count as alive without ever finishing.
  if (!gameObject().activeInHierarchy()) return;
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing && emitting_) return;
  state_ = State::Playing;
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  burstDone_.assign(bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& ps) {
    ps.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    // A stopped system keeps simulating the particles it has until they die.
    if (ps.particles_.empty())
      ps.state_ = State::Stopped;
    else if (ps.state_ == State::Stopped)
      ps.state_ = State::Playing;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    ps.particles_.clear();
    if (ps.state_ == State::Playing && !ps.emitting_) ps.state_ = State::Stopped;
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto selfAlive = [](const ParticleSystem& ps) { return ps.emitting_ || !ps.particles_.empty(); };
  if (!withChildren) return selfAlive(*this);
  bool alive = false;
  auto visit = [&](ParticleSystem& ps) { alive = alive || selfAlive(ps); };
  VisitTree(gameObject(), visit);
  return alive;
}

// With 495 of 500 particles alive, Emit(10) adds 5 and drops the rest. Room can be negative after
// maxParticles is lowered, and then nothing is added. A stopped system becomes Playing without
// emitting, so these particles are simulated and it stops again when they die.
void ParticleSystem::Emit(int count) {
  int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) particles_.push_back(MakeParticle());
  if (count > 0 && state_ == State::Stopped) state_ = State::Playing;
}

void ParticleSystem::Simulate(float dt) {
  if (state_ != State::Playing || dt <= 0) return;
  UpdateParticles(dt);
  // The floor keeps the loop below finite: with duration 0 and a 0.25 s step it runs about 25
  // short cycles instead of spinning on a zero-length one.
  const float cycle = std::max(duration, MIN_DURATION);
  float left = dt;
  // Walk the cycles this step covers, so a long step of a looping system still fires each
  // cycle's bursts once.
  while (emitting_) {
    // With a looping cycle of 1 s, time_ 0.9 and dt 0.25, the first pass takes 0.1 to the end and
    // the second puts the remaining 0.15 into the next cycle.
    const bool reachesEnd = left >= cycle - time_;
    float step = reachesEnd ? cycle - time_ : left;
    EmitDue(time_, reachesEnd ? cycle : time_ + step, step);
    // Set, not summed: rounding must not leave the cycle a hair short of its end.
    time_ = reachesEnd ? cycle : time_ + step;
    left -= step;
    if (!reachesEnd) break;
    if (!loop) {
      emitting_ = false;
      time_ = cycle;
      break;
    }
    time_ = 0;
    burstDone_.assign(bursts.size(), 0);
    if (left <= 0) break;
  }
  if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::EmitDue(float from, float to, float dt) {
  // The burst list is public and may be resized between steps; the flags must match it before they
  // are indexed.
  if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), 0);
  for (size_t i = 0; i < bursts.size(); ++i) {
    if (burstDone_[i] || bursts[i].time > to) continue;
    // At from = 0 this test is skipped, so a burst with a negative time still fires in the first
    // step. One exactly at `to` fires now and its flag stops it in the next step.
    if (bursts[i].time < from && from > 0) continue;  // belonged to a step already taken
    burstDone_[i] = 1;
    Emit(bursts[i].count);
  }
  if (rateOverTime > 0) {
    // Fractions carry over between steps: at 10 per second and 0.016 s steps the sum reaches 1.12
    // on the seventh, which emits one and keeps 0.12.
    rateCarry_ += rateOverTime * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::UpdateParticles(float dt) {
  std::erase_if(particles_, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  const float fall = GRAVITY * gravityModifier * dt;
  // Clamped at 0 so that strong drag over a long step halts a particle instead of reversing it:
  // drag 20 at dt 0.1 would give -1.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.velocity.y -= fall;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
}

// The order of the random draws is part of the result: adding or moving one changes what a given
// randomSeed produces.
Particle ParticleSystem::MakeParticle() {
  auto pick = [this](const MinMaxFloat& v) { return rng_.Range(v.min, v.max); };
  Vec3 pos, dir;
  switch (shape) {
    case ParticleShape::Point:
      dir = rng_.InsideUnitSphere().Normalized();
      break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      Vec3 v = rng_.InsideUnitSphere();
      if (shape == ParticleShape::Hemisphere) v.y = std::fabs(v.y);
      dir = v.Normalized();
      pos = v * shapeRadius;
      break;
    }
    case ParticleShape::Circle: {
      Vec2 c = rng_.InsideUnitCircle();
      dir = Vec3{c.x, 0, c.y}.Normalized();
      pos = Vec3{c.x, 0, c.y} * shapeRadius;
      break;
    }
    case ParticleShape::Cone: {
      Vec2 c = rng_.InsideUnitCircle();
      // A point on the rim leans by the full angle and one nearer the centre by less: at 25
      // degrees tan is 0.466, so halfway out the lean is about 13 degrees. The clamp to 89 keeps
      // tan finite.
      float spread = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * DEG2RAD);
      dir = Vec3{c.x * spread, 1, c.y * spread}.Normalized();
      pos = Vec3{c.x, 0, c.y} * shapeRadius;
      break;
    }
  }
  if (dir.SqrLength() == 0) dir = Vec3::Up();
  Particle p;
  // Kept above zero because CurrentSize and CurrentColour divide by it.
  p.lifetime = std::max(pick(startLifetime), 1e-3f);
  p.size = std::max(pick(startSize), 0.0f);
  p.rotation = pick(startRotation);
  p.angularVelocity = pick(angularVelocity);
  p.colour = Color::Lerp(startColorMin, startColorMax, rng_.Value());
  float speed = pick(startSpeed);
  if (simulationSpace == ParticleSimulationSpace::World) {
    const Transform& t = transform();
    Quat r = t.rotation();
    p.position = t.position() + r * pos;
    p.velocity = r * dir * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  return p;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == ParticleSimulationSpace::World) return p.position;
  const Transform& t = transform();
  return t.position() + t.rotation() * p.position;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  return p.size * Mathf::LerpUnclamped(1.0f, endSizeScale, t);
}

Color ParticleSystem::CurrentColour(const Particle& p) const {
  float t = Mathf::Clamp01(p.age / p.lifetime);
  Color tint = Color::Lerp(Color::White(), endColor, t);
  Color c{p.colour.r * tint.r, p.colour.g * tint.g, p.colour.b * tint.b, p.colour.a * tint.a};
  float fade = 1;
  if (fadeIn > 0 && t < fadeIn) fade = t / fadeIn;
  // With fadeOut 0.3, t = 0.85 gives 0.15 / 0.3 = 0.5. Where the two fades overlap, the smaller
  // one wins.
  if (fadeOut > 0 && t > 1 - fadeOut) fade = std::min(fade, (1 - t) / fadeOut);
  c.a *= Mathf::Clamp01(fade);
  return c;
}

}  // namespace engine
