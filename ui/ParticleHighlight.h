#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// The glowing marker under the object the tutorial hand points at: a warm glow on the
// floor with rings of light spreading from it. Show plays it, Hide pauses and hides it;
// SetPosition puts it at `height` under a point.
class ParticleHighlight : public MonoSingleton<ParticleHighlight> {
 public:
  // The marker's height: just above the floor, under the objects that rest on it.
  float height = 0.2f;

  // The marker's effect: the particle system of a child that Show and Hide switch.
  engine::Ref<engine::ParticleSystem> particle;

  void Awake() override;
  void Show();
  void Hide();
  void SetPosition(engine::Vec3 pos);

  bool showing() const;
  engine::Vec3 position() const;

 private:
  void Build();
};
