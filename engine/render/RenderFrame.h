#pragma once

#include "engine/core/Math.h"
#include "engine/render/Draw2DBatcher.h"
#include "engine/render/Mesh.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// One mesh renderer to draw this frame.
struct RenderInstance {
  Mat4 world;
  Color tint;
  const Mesh* mesh = nullptr;
  uint32_t batch = 0;  // index into RenderFrame::batches
  Vec3 boundsCentre;   // world bounding sphere
  float boundsRadius = 0;
  bool visible = true;  // inside the camera's view; others are listed to cast shadows
  bool castShadows = true;
  bool receiveShadows = true;
};

// Every visible instance of one mesh (the instancing unit).
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  std::vector<uint32_t> instances;
};

// One instanced draw call: instances of meshes of similar size, each drawn with
// `vertexCount` vertices (its own, then degenerate padding).
struct DrawGroup {
  uint32_t vertexCount = 0;
  std::vector<uint32_t> instances;  // into RenderFrame::instances
  uint32_t triangles = 0;           // real triangles, without the padding
};

struct OutlineEntry {
  uint32_t instance = 0;
  Color colour;
  float width = 0;  // screen pixels
};

// Every outline of one mode, drawn with one mask call and one ring call.
struct OutlinePass {
  OutlineMode mode = OutlineMode::OutlineAll;
  uint32_t vertexCount = 0;
  std::vector<OutlineEntry> entries;
};

struct Billboard {
  Vec3 position;
  float size = 1;
  float rotation = 0;  // degrees
  Color colour;
  ParticleSprite sprite = ParticleSprite::SoftDot;
};

struct CameraState {
  bool valid = false;
  Mat4 view, projection, viewProjection;
  Vec3 position, right, up, forward;
  Color background;
};

// A camera drawn over the 2D layer: its own view, viewport and depth, lit by the frame's
// light, no shadows, no background (what is under it stays).
struct CameraView {
  CameraState camera;
  Rect viewport;                  // screen pixels, from the bottom-left
  std::vector<DrawGroup> groups;  // instances in RenderFrame::instances
};

struct LightState {
  bool present = false;
  Vec3 direction{0, -1, 0};  // the way the light travels
  Color color = Color::White();
  float intensity = 1;
  Color ambientSky = Color::White(), ambientGround = Color::White();
  float ambientIntensity = 0.5f;
  bool shadows = false;
  float shadowStrength = 1;
  Mat4 shadowViewProjection;   // world -> shadow clip space
  float shadowTexelWorld = 0;  // world size of one shadow-map texel
};

// Everything one frame draws, planned by the RenderWorld and handed to the backend.
struct RenderFrame {
  int width = 0, height = 0;  // screen pixels (the display)
  RenderSettings settings;
  CameraState camera;
  LightState light;
  std::vector<RenderInstance> instances;
  std::vector<MeshBatch> batches;
  std::vector<DrawGroup> mainGroups;
  std::vector<DrawGroup> shadowGroups;
  std::vector<OutlinePass> outlines;
  std::vector<Billboard> alphaParticles;  // far to near
  std::vector<Billboard> additiveParticles;
  Geometry2D overlay;
  // Drawn after the 2D layer, in this order (increasing camera depth). Their instances
  // come last in `instances`, from `overViewInstancesFrom` on.
  std::vector<CameraView> overViews;
  size_t overViewInstancesFrom = 0;

  void Clear() {
    camera = {};
    light = {};
    instances.clear();
    batches.clear();
    mainGroups.clear();
    shadowGroups.clear();
    outlines.clear();
    alphaParticles.clear();
    additiveParticles.clear();
    overlay.Clear();
    overViews.clear();
    overViewInstancesFrom = 0;
  }
};

}  // namespace engine
