#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Component.h"

namespace engine {

// The scene's directional light and its ambient light. The light shines along its
// object's forward (+z) axis. Ambient light is a hemisphere: surfaces facing up get
// `ambientSky`, facing down `ambientGround`. When several lights are enabled the one
// enabled first is used.
class Light : public Cloneable<Light> {
 public:
  Color color = Color::Hex(0xfff4e6);
  float intensity = 0.85f;
  Color ambientSky = Color::Hex(0xdfe8ff);
  Color ambientGround = Color::Hex(0x8a7f99);
  float ambientIntensity = 0.55f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening, 1: the light is fully blocked

  // Unit direction the light travels in (world space).
  Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  RenderSlot slot_;
};

}  // namespace engine
