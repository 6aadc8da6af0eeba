#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/backend/GLMeshAtlas.h"
#include "engine/render/backend/GLOverlayRenderer.h"
#include "engine/render/backend/GLParticleRenderer.h"
#include "engine/render/backend/GLProgram.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The OpenGL ES 3.0 forward renderer behind the window: draws the RenderWorld's plan.
//
// Passes, in order: shadow map (depth from the light, instanced groups of casters);
// main pass (vertex-coloured flat shading, one directional light with soft PCF shadows,
// hemisphere ambient and a rim term; instanced groups); outlines (silhouette into the
// stencil buffer, then the smooth-normal hull pushed out by the width in pixels where the
// stencil is clear); particles; the 2D layer; then the cameras drawn over the 2D layer,
// each in its viewport with a cleared depth, unshadowed. The vignette is part of the main
// pass.
// Front faces are clockwise on screen: the engine's view matrices mirror the world.
//
// Casters that did not move since the last frame are kept in a cached shadow map; a frame
// only draws the casters that moved on top of a copy of it (and nothing at all when none
// moved), so a settled pile costs no shadow pass. The stats report the calls really made.
//
// Create, Init and destroy it with the GL context current.
class GLRenderer final : public RenderBackend {
 public:
  GLRenderer() = default;
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // `samples` > 1 draws the 3D scene multisampled into an offscreen target that is then
  // resolved into the window's framebuffer (clamped to what the GL offers; 0 or 1: off).
  bool Init(std::string& error, int samples = 4);
  // Size of the framebuffer drawn to, in its pixels; frames fill it.
  void SetFramebufferSize(int width, int height);
  // Frames are drawn into the `width` x `height` rectangle at (x, y) of a framebuffer of
  // `framebufferWidth` x `framebufferHeight` (origin bottom-left); the rest of it is
  // cleared to `bars`.
  void SetViewport(int framebufferWidth, int framebufferHeight, int x, int y, int width, int height, Color bars);
  int samples() const { return samples_; }
  // A window that draws only frames with a new picture turns this on: when the 3D scene
  // of a frame looks as in the two frames before (only the 2D layer changed: a countdown),
  // the scene is copied from the last one instead of being drawn again.
  // Ignored in the browser: there the copy comes back black (WebGL reports no error), so
  // the field went dark whenever the pile rested and only the clock ticked.
  void SetReuseStillScene(bool on) { reuseScene_ = on && kSceneCopyWorks; }
  void Render(const RenderFrame& frame, RenderStats& stats) override;

  // One line: GL version, renderer, multisampling.
  std::string Describe() const;
  // The current context's renderer. A browser hides it behind "WebKit WebGL" and tells
  // it only through its debug extension, which is asked here.
  static std::string RendererName();
  // Whether that renderer draws on the CPU (llvmpipe, softpipe, SwiftShader), where
  // multisampling halves the frame rate.
  static bool IsSoftwareRenderer();
  // Waits until the GPU has finished every call so far (for timing).
  void Finish();

 private:
  struct GpuInstance {
    float row0[4], row1[4], row2[4];
    uint32_t first, count, tint, flags;
  };
  struct ShadowMap {
    unsigned texture = 0, fbo = 0;
  };
  void AllocateShadowMap(ShadowMap& map, int size);
  void AllocateShadowMaps(int size);
  void ClearBars();
  bool DrawFromSceneCopy(uint64_t sceneKey);
  void KeepSceneCopy(uint64_t sceneKey);
  void PrepareSceneTarget();
  void ResolveSceneTarget();
  void ClassifyCasters(const RenderFrame& frame);
  // Draws, from every shadow group, its still (moving == false) or moving instances.
  int DrawShadowGroups(const RenderFrame& frame, bool moving, bool clear);
  uint64_t CasterKey(const RenderInstance& inst) const;
  void BuildInstances(const RenderFrame& frame);
  // Only the instances of the cameras over the 2D layer (the scene under it is a copy).
  void BuildOverViewInstances(const RenderFrame& frame);
  void AddGpuInstance(const RenderInstance& inst, uint32_t tint, uint32_t flags);
  void BindInstances(size_t firstInstance);
  void BindAtlas(GLProgram& program);
  int DrawShadows(const RenderFrame& frame);
  int DrawMain(const RenderFrame& frame);
  // The cameras over the 2D layer, each into its viewport with a cleared depth.
  int DrawOverViews(const RenderFrame& frame);
  // Instanced groups with the mesh shading, seen by `camera`.
  int DrawLit(const RenderFrame& frame, const CameraState& camera, const std::vector<DrawGroup>& groups,
              const std::vector<size_t>& offsets, bool shadows, float vignette, Rect viewport);
  int DrawOutlines(const RenderFrame& frame);

  GLProgram mesh_, shadow_, outline_;
  GLMeshAtlas atlas_;
  GLParticleRenderer particles_;
  GLOverlayRenderer overlay_;
  unsigned instanceVao_ = 0, instanceVbo_ = 0;
  ShadowMap working_, still_;   // drawn this frame / the casters that stand still
  unsigned sampledShadow_ = 0;  // the map the main pass reads
  int shadowSize_ = 0;
  // Casters of the last frame, and what the cached map holds.
  std::vector<uint64_t> lastCasters_, casters_;
  uint64_t stillKey_ = 0;
  bool stillValid_ = false;
  std::vector<char> moving_;  // per instance of the frame: 1 moved, 0 stood still
  size_t stillCount_ = 0, movingCount_ = 0;
  uint64_t frameStillKey_ = 0;
  std::vector<size_t> shadowStill_;  // per shadow group: still instances, stored first
  int width_ = 1, height_ = 1;  // the viewport
  int x_ = 0, y_ = 0;
  int framebufferW_ = 1, framebufferH_ = 1;
  Color bars_ = Color::Black();
#ifdef __EMSCRIPTEN__
  static constexpr bool kSceneCopyWorks = false;
#else
  static constexpr bool kSceneCopyWorks = true;
#endif
  bool reuseScene_ = false;
  unsigned copyFbo_ = 0, copyColor_ = 0;
  int copyW_ = 0, copyH_ = 0;
  bool copyValid_ = false, havePreviousKey_ = false;
  uint64_t copyKey_ = 0, previousKey_ = 0;
  int samples_ = 0;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0;
  // When the window's buffer cannot take a multisample resolve directly (formats differ),
  // the resolve goes through a plain RGBA8 target first.
  bool resolveViaTarget_ = false;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;

  std::vector<uint32_t> batchFirst_;
  std::vector<GpuInstance> instances_;
  std::vector<size_t> mainOffsets_, shadowOffsets_, outlineOffsets_;
  std::vector<std::vector<size_t>> overOffsets_;
};

}  // namespace engine
