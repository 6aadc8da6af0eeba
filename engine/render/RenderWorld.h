#pragma once

#include "engine/render/Draw2D.h"
#include "engine/render/DrawGroupPlanner.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneSystem.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Outline;
class Overlay2D;
class ParticleSystem;
class RenderBackend;
class Scene;

// The scene's renderer front end, a SceneSystem created by the first render component.
//
// In the render phase of every frame it simulates the particle systems, asks the 2D
// overlays to draw, and plans the frame: the main camera, the first light, every visible
// mesh renderer of an active object as an instance, grouped into batches by mesh and
// into instanced draw groups, shadow casters, outlines, particles and the 2D layer.
// A backend (the GL renderer of the window) draws the plan; without one, the plan and
// its counts (lastStats) are all there is, which is what tests and headless runs read.
class RenderWorld final : public SceneSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  void OnRender() override;

  RenderSettings& settings() { return settings_; }

  // The 2D list of the frame being built; drawn and emptied in the render phase.
  Draw2D& draw2D() { return draw2D_; }
  // The 2D list drawn by the last render phase.
  const Draw2D& lastDraw2D() const { return lastDraw2D_; }
  void AddOverlay(Overlay2D* overlay, int order = 0);
  void RemoveOverlay(Overlay2D* overlay);

  // The plan and the numbers of the last render phase.
  const RenderFrame& lastFrame() const { return frame_; }
  const RenderStats& lastStats() const { return stats_; }

  // The backend is not owned. While disabled, frames are planned and counted but not
  // drawn (the screenshot mode catches up on simulated time that way).
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }
  void SetBackendEnabled(bool enabled) { backendEnabled_ = enabled; }
  // Without a backend, frames are still planned and counted (tests read the counts);
  // a headless run that reads none turns that off and only particles are simulated.
  void SetPlanWithoutBackend(bool plan) { planWithoutBackend_ = plan; }
  bool backendEnabled() const { return backendEnabled_; }
  // Frames that would draw the same picture as the last one the backend drew are not
  // handed to it (a window keeps showing the picture it has). Redraw() makes the next
  // frame draw anyway (the window was resized or uncovered).
  void SetDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
  void Redraw() { haveDrawnKey_ = false; }
  // The last render phase handed its frame to the backend.
  bool lastFrameDrawn() const { return lastFrameDrawn_; }
  // Frames handed to the backend so far.
  long framesDrawn() const { return framesDrawn_; }

  // Particles are alive: the picture changes by itself.
  bool IsMoving() const override;

  // ----- called by the render components when they are enabled and disabled
  void Add(MeshRenderer* renderer);
  void Remove(MeshRenderer* renderer);
  void Add(Outline* outline);
  void Remove(Outline* outline);
  void Add(Light* light);
  void Remove(Light* light);
  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  uint32_t NextParticleSeed();

  int rendererCount() const { return static_cast<int>(renderers_.size()); }
  int particleSystemCount() const { return static_cast<int>(particles_.size()); }

 private:
  struct OverlayEntry {
    Overlay2D* overlay;
    int order;
    long sequence;
  };

  void SimulateParticles();
  void Plan();
  Camera* FindCamera() const;
  void PlanCamera(const Camera& camera);
  void PlanLight();
  void PlanInstances();
  void PlanGroups(const std::vector<std::vector<uint32_t>>& perBatch, std::vector<DrawGroup>& groups,
                  std::vector<DrawGroupPlanner::Item>& cacheKey, std::vector<size_t>& cachePlan);
  void PlanShadows();
  void PlanOutlines();
  void PlanParticles();
  void Plan2D();
  void Count();

  Scene& scene_;
  RenderSettings settings_;
  Draw2D draw2D_;
  Draw2D lastDraw2D_;
  std::vector<OverlayEntry> overlays_;
  long overlaySequence_ = 0;
  RenderFrame frame_;
  RenderStats stats_;
  RenderBackend* backend_ = nullptr;
  bool backendEnabled_ = true;
  bool planWithoutBackend_ = true;
  bool drawOnlyChanges_ = false;
  bool haveDrawnKey_ = false;
  uint64_t drawnKey_ = 0;
  bool lastFrameDrawn_ = false;
  long framesDrawn_ = 0;
  mutable Ref<Camera> camera_;  // the last main camera found

  std::vector<MeshRenderer*> renderers_;
  std::vector<Outline*> outlines_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  uint32_t particleSeed_ = 0x51ed270b;

  // Reused between frames.
  std::unordered_map<const Mesh*, uint32_t> batchOfMesh_;
  std::unordered_map<const MeshRenderer*, uint32_t> instanceOf_;
  std::vector<std::vector<uint32_t>> casterBatches_;
  std::vector<DrawGroupPlanner::Item> mainKey_, shadowKey_;
  std::vector<size_t> mainPlan_, shadowPlan_;
  int refreshesTaken_ = 0;
  int culled_ = 0;
  int particleSystemsSimulated_ = 0;
};

}  // namespace engine
