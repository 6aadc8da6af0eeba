#pragma once

#include "engine/core/Math.h"

namespace engine {

// Scene-wide look and quality knobs of the renderer (owned by the RenderWorld).
struct RenderSettings {
  // Darkening towards the screen corners: 0 none, 1 the full vignette colour.
  float vignette = 0.28f;
  Color vignetteColor = Color::Hex(0x2a2140);
  // Soft light from behind the silhouette so the toys stand out from the floor.
  float rimStrength = 0.22f;
  Color rimColor = Color::Hex(0xfff6e8);

  int shadowMapSize = 2048;     // texels per side
  float shadowSoftness = 1.6f;  // blur radius in shadow-map texels
  // Shadows are drawn for what stands between the floor and this height, and no further
  // than `shadowDistance` from the camera.
  float shadowHeight = 6;
  float shadowDistance = 60;

  // Meshes of similar size are drawn together with one instanced call, padded to the
  // largest mesh of the group. At most this many calls per pass; `drawCallCost` is what
  // one more call is worth, in padded vertices, when choosing the groups.
  int maxDrawGroups = 8;
  float drawCallCost = 1500;

  bool frustumCulling = true;
};

}  // namespace engine
