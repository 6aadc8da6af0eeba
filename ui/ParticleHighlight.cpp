/*
 * Makes sure a marker effect exists, then switches and moves it. Awake takes a particle system
 * already found among the children and builds one only when there is none. Show, Hide and showing
 * all go through that one reference and do nothing, or answer false, when it is empty.
 */
#include "ui/ParticleHighlight.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Color;
using engine::ParticleSystem;

void ParticleHighlight::Build() {
  engine::GameObject* marker = scene().CreateGameObject("Marker", &transform());
  ParticleSystem* glow = marker->AddComponent<ParticleSystem>();
  glow->playOnAwake = false;
  glow->loop = true;
  glow->duration = 1;
  glow->rateOverTime = 4;
  glow->shape = engine::ParticleShape::Point;
  glow->startSpeed = 0;
  glow->startLifetime = 0.8f;
  glow->startSize = 2.2f;
  glow->endSizeScale = 1.15f;
  // Laid over the light floor, not added to it: added light would vanish in its white.
  glow->startColorMin = glow->startColorMax = Color::Hex(0xffb52e, 0.3f);
  glow->fadeIn = 0.3f;
  glow->fadeOut = 0.5f;

  // The rings hang under the marker, so switching the marker object off hides them together with
  // the glow.
  engine::GameObject* rings = scene().CreateGameObject("Rings", &marker->transform());
  ParticleSystem* wave = rings->AddComponent<ParticleSystem>();
  wave->playOnAwake = false;
  wave->loop = true;
  // A ring lives 1.1 s but a new one starts every 0.6 s, so two can be spreading at once.
  wave->duration = 0.6f;
  wave->bursts = {{0, 1}};
  wave->shape = engine::ParticleShape::Point;
  wave->startSpeed = 0;
  wave->startLifetime = 1.1f;
  wave->startSize = 1.4f;
  wave->endSizeScale = 2.3f;
  wave->startColorMin = wave->startColorMax = Color::Hex(0xffa21f, 0.95f);
  wave->fadeIn = 0.15f;
  wave->fadeOut = 0.6f;
  wave->sprite = engine::ParticleSprite::Ring;
  particle = glow;
  // Stays hidden until the first Show.
  marker->SetActive(false);
}

void ParticleHighlight::Awake() {
  if (!particle) particle = gameObject().GetComponentInChildren<ParticleSystem>(true);
  if (!particle) Build();
}

void ParticleHighlight::Show() {
  ParticleSystem* ps = particle.get();
  if (!ps) return;
  // The object is activated before playing; Hide goes the other way round and pauses first.
  ps->gameObject().SetActive(true);
  ps->Play();
}

void ParticleHighlight::Hide() {
  ParticleSystem* ps = particle.get();
  if (!ps) return;
  ps->Pause();
  ps->gameObject().SetActive(false);
}

// The point's own y is dropped: (3, 1.5, -2) puts the marker at (3, 0.2, -2) with the default
// height.
void ParticleHighlight::SetPosition(engine::Vec3 pos) { transform().SetPosition({pos.x, height, pos.z}); }

bool ParticleHighlight::showing() const {
  ParticleSystem* ps = particle.get();
  return ps && ps->gameObject().activeSelf() && ps->isPlaying();
}

engine::Vec3 ParticleHighlight::position() const { return transform().position(); }
