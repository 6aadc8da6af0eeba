#pragma once

#include "engine/core/Math.h"
#include "foundation/MonoSingleton.h"

// The glowing marker under the object the tutorial hand points at.
class ParticleHighlight : public MonoSingleton<ParticleHighlight> {
 public:
  void Show() { showing = true; }
  void Hide() { showing = false; }
  void SetPosition(engine::Vec3 pos) { position = {pos.x, 0.2f, pos.z}; }

  bool showing = false;
  engine::Vec3 position;
};
