/*
 * Builds a burst template when none is given and plays pooled copies of it on request. Awake must
 * run before PlayParticle, since it fills an empty particles list. Each call picks a template,
 * borrows a copy from the pool, places it at a fixed height and restarts it. Giving the copy back
 * is left to the ParticleDespawner on the template's root.
 */
#include "ui/ParticleMatchManager.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "foundation/GPoolManager.h"
#include "foundation/ParticleDespawner.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

// Shared settings of the three layers: one short run that starts only when played. A layer may
// override them afterwards, as the ring does with its shape.
ParticleSystem* Burst(GameObject* go) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->duration = 0.3f;
  ps->shape = engine::ParticleShape::Circle;
  return ps;
}

}  // namespace

GameObject* ParticleMatchManager::BuildMatchBurst(engine::Scene& scene) {
  GameObject* root = scene.CreateTemplate("MatchBurst");
  ParticleSystem* stars = Burst(root);
  stars->bursts = {{0, 18}};
  stars->startLifetime = {0.6f, 1.0f};
  stars->startSpeed = {3.0f, 6.0f};
  stars->startSize = {1.0f, 1.5f};
  stars->startRotation = {0, 90};
  stars->angularVelocity = {-180, 180};
  stars->startColorMin = Color::Hex(0xffd23f);
  stars->startColorMax = Color::Hex(0xff9a1f);
  stars->shapeRadius = 0.3f;
  stars->drag = 3;
  stars->endSizeScale = 0.4f;
  stars->fadeOut = 0.4f;
  stars->sprite = engine::ParticleSprite::Star;

  GameObject* puffs = scene.CreateGameObject("Puffs", &root->transform());
  ParticleSystem* dots = Burst(puffs);
  dots->bursts = {{0, 12}};
  dots->startLifetime = {0.35f, 0.7f};
  dots->startSpeed = {1.0f, 3.2f};
  dots->startSize = {0.35f, 0.7f};
  // Laid over the light floor rather than added to it, where added light would vanish.
  dots->startColorMin = Color::Hex(0xffe9a8, 0.9f);
  dots->startColorMax = Color::Hex(0xffcf5c, 0.9f);
  dots->shapeRadius = 0.5f;
  dots->drag = 2.5f;
  dots->endSizeScale = 0.2f;
  dots->fadeOut = 0.5f;

  GameObject* ring = scene.CreateGameObject("Ring", &root->transform());
  ParticleSystem* wave = Burst(ring);
  wave->bursts = {{0, 1}};
  wave->shape = engine::ParticleShape::Point;
  wave->startLifetime = 0.5f;
  wave->startSpeed = 0;
  wave->startSize = 1.0f;
  wave->endSizeScale = 2.6f;
  wave->startColorMin = wave->startColorMax = Color::Hex(0xffc83d, 0.85f);
  wave->fadeOut = 0.7f;
  wave->sprite = engine::ParticleSprite::Ring;

  // The despawner watches the stars because they last longest: up to 1.0 s, against 0.7 s for the
  // puffs and 0.5 s for the ring.
  root->AddComponent<ParticleDespawner>()->ps = stars;
  return root;
}

void ParticleMatchManager::Awake() {
  if (particles.empty()) {
    // A template already registered in the scene under this name is used again instead of building
    // a second one.
    GameObject* burst = scene().FindTemplate("MatchBurst");
    particles.emplace_back(burst ? burst : BuildMatchBurst(scene()));
  }
}

void ParticleMatchManager::Start() {
  for (auto& p : particles)
    if (GameObject* go = p.get())
      if (auto* ps = go->GetComponent<ParticleSystem>()) ps->Clear();
}

GameObject* ParticleMatchManager::PlayParticle(engine::Vec3 pos) {
  if (particles.empty()) return nullptr;
  // The index must stay below the list size, so this counts on the integer Range leaving out its
  // upper end.
  GameObject* templ = particles[static_cast<size_t>(rng_.Range(0, static_cast<int>(particles.size())))].get();
  GameObject* burst = templ ? GPoolManager::I()->Spawn(templ) : nullptr;
  // An empty slot or a failed spawn ends here, before the count and the last position change.
  if (!burst) return nullptr;
  lastPosition_ = {pos.x, PARTICLE_HEIGHT, pos.z};
  ++played_;
  burst->transform().SetPosition(lastPosition_);
  if (auto* ps = burst->GetComponent<ParticleSystem>()) {
    // A pooled copy may have been used before, so leftover particles are cleared before it plays
    // again.
    ps->Clear();
    ps->Play();
  }
  return burst;
}
