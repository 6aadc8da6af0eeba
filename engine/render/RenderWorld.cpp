/*
 * Keeps the lists of enabled renderers, outlines, particle systems and lights, and turns them once
 * a frame into a RenderFrame for the backend. OnRender simulates the particles, lets the overlays
 * record 2D commands, then calls Plan and Count before handing the frame over. Within Plan the
 * order matters: the camera gives the culling volume, PlanInstances fills the instance and batch
 * tables, and the groups, shadows and outlines refer to those tables by index. The drawing itself
 * is left to the backend, so the plan and its numbers can also be had without one.
 */
#include "engine/render/RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Draw2DBatcher.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class T>
void AddTo(std::vector<T*>& list, T* item, RenderSlot& slot) {
  // An item already listed is left alone, so adding it twice cannot give it two entries.
  if (slot.index >= 0) return;
  slot.index = static_cast<int>(list.size());
  list.push_back(item);
}

// Swap-remove: order does not matter for these lists. `slotOf` reads an item's slot.
template <class T, class SlotOf>
void SwapRemove(std::vector<T*>& list, RenderSlot& slot, SlotOf slotOf) {
  if (slot.index < 0) return;
  size_t i = static_cast<size_t>(slot.index);
  list[i] = list.back();
  list.pop_back();
  // Removing B from [A, B, C, D] moves D to position 1, and D's slot must follow or its own
  // removal would hit the wrong entry. If the removed item was the last, nothing moved and there
  // is no slot to correct.
  if (i < list.size()) slotOf(list[i]).index = static_cast<int>(i);
  slot.index = -1;
}

// The columns hold the scaled axes, so their lengths are the scales. Taking the largest keeps a
// scaled bounding sphere around the whole mesh: scales 1, 2 and 0.5 give 2.
float MaxAxisScale(const Mat4& m) {
  auto len = [&](int c) {
    return std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
  };
  return std::max({len(0), len(1), len(2)});
}

// Rows of a view matrix looking along `forward`, built like Mat4::LookRotation (the
// same mirror, so one front-face winding serves every pass).
struct LightBasis {
  Vec3 right, up, forward;
  // Has to agree with View(): the shadow box is measured with this function but rendered with that
  // matrix. The negated forward makes z grow towards the light.
  Vec3 ToView(Vec3 p) const { return {Vec3::Dot(right, p), Vec3::Dot(up, p), -Vec3::Dot(forward, p)}; }
  Mat4 View() const {
    Mat4 v;
    v.at(0, 0) = right.x;
    v.at(0, 1) = right.y;
    v.at(0, 2) = right.z;
    v.at(0, 3) = 0;
    v.at(1, 0) = up.x;
    v.at(1, 1) = up.y;
    v.at(1, 2) = up.z;
    v.at(1, 3) = 0;
    v.at(2, 0) = -forward.x;
    v.at(2, 1) = -forward.y;
    v.at(2, 2) = -forward.z;
    v.at(2, 3) = 0;
    return v;
  }
};

LightBasis MakeLightBasis(Vec3 forward) {
  LightBasis b;
  b.forward = forward.Normalized();
  // The helper axis must not be parallel to `forward`, or the cross product would vanish. For a
  // light pointing straight down it is z, giving right = +x and up = +z.
  Vec3 up0 = std::fabs(b.forward.z) < 0.99f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  b.right = Vec3::Cross(up0, b.forward).Normalized();
  b.up = Vec3::Cross(b.forward, b.right);
  return b;
}

}  // namespace

// ------------------------------------------------------------------ lists

void RenderWorld::Add(MeshRenderer* r) { AddTo(renderers_, r, r->slot_); }
void RenderWorld::Remove(MeshRenderer* r) {
  SwapRemove(renderers_, r->slot_, [](MeshRenderer* x) -> RenderSlot& { return x->slot_; });
}
void RenderWorld::Add(Outline* o) { AddTo(outlines_, o, o->slot_); }
void RenderWorld::Remove(Outline* o) {
  SwapRemove(outlines_, o->slot_, [](Outline* x) -> RenderSlot& { return x->slot_; });
}
void RenderWorld::Add(ParticleSystem* p) { AddTo(particles_, p, p->slot_); }
void RenderWorld::Remove(ParticleSystem* p) {
  SwapRemove(particles_, p->slot_, [](ParticleSystem* x) -> RenderSlot& { return x->slot_; });
}

void RenderWorld::Add(Light* l) { AddTo(lights_, l, l->slot_); }

void RenderWorld::Remove(Light* l) {
  // Ordered: the light enabled first is the one used.
  if (l->slot_.index < 0) return;
  lights_.erase(lights_.begin() + l->slot_.index);
  l->slot_.index = -1;
  // Everything behind the erased light moved down by one, so the slots are numbered again.
  for (size_t i = 0; i < lights_.size(); ++i) lights_[i]->slot_.index = static_cast<int>(i);
}

uint32_t RenderWorld::NextParticleSeed() {
  particleSeed_ = particleSeed_ * 1664525u + 1013904223u;
  // The low bit is set only in the returned value, which makes it nonzero; the running state keeps
  // all its bits for the next step.
  return particleSeed_ | 1u;
}

void RenderWorld::AddOverlay(Overlay2D* overlay, int order) {
  // Adding a listed overlay again replaces its entry: it gets the new order and a new sequence
  // number, and so goes behind others of the same order.
  RemoveOverlay(overlay);
  overlays_.push_back({overlay, order, overlaySequence_++});
  std::stable_sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

void RenderWorld::RemoveOverlay(Overlay2D* overlay) {
  std::erase_if(overlays_, [overlay](const OverlayEntry& e) { return e.overlay == overlay; });
}

// ------------------------------------------------------------------ frame

void RenderWorld::OnRender() {
  SimulateParticles();
  if (!backend_ && !planWithoutBackend_) return;
  // Overlays may add or remove overlays while drawing.
  std::vector<OverlayEntry> overlays = overlays_;
  for (const OverlayEntry& e : overlays) {
    // An overlay drawn earlier in this loop may have removed this one, and its pointer may no
    // longer be valid, so it is looked up before use. Overlays added meanwhile are not in the copy
    // and wait for the next frame.
    bool stillThere = std::any_of(overlays_.begin(), overlays_.end(),
                                  [&](const OverlayEntry& x) { return x.overlay == e.overlay; });
    if (stillThere) e.overlay->DrawOverlay(draw2D_);
  }
  // Runs after the overlays because Plan2D batches the commands they have just recorded.
  Plan();
  Count();
  lastFrameDrawn_ = false;
  if (backend_ && backendEnabled_) {
    bool draw = true;
    if (drawOnlyChanges_) {
      // With drawOnlyChanges_ set, a frame with the same signature as the previous one is planned
      // and counted but not passed to the backend. Whatever affects the picture therefore has to
      // be reflected in the signature.
      uint64_t key = FrameSignature::Of(frame_);
      draw = !haveDrawnKey_ || key != drawnKey_;
      drawnKey_ = key;
      haveDrawnKey_ = true;
    }
    if (draw) {
      backend_->Render(frame_, stats_);
      lastFrameDrawn_ = true;
      ++framesDrawn_;
    }
  }
  // The commands just used stay readable in lastDraw2D_, and the older list is emptied for the
  // next frame.
  std::swap(lastDraw2D_, draw2D_);
  draw2D_.Clear();
}

// Children need no visit here, since each enabled system is in the list itself. Paused systems do
// not count as moving.
bool RenderWorld::IsMoving() const {
  return std::any_of(particles_.begin(), particles_.end(), [](const ParticleSystem* p) {
    return p->isPlaying() && p->IsAlive(false);
  });
}

void RenderWorld::SimulateParticles() {
  const FrameTime& t = scene_.time();
  particleSystemsSimulated_ = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* ps = particles_[i];
    ps->Simulate(ps->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    ++particleSystemsSimulated_;
  }
}

// Prefers an enabled camera tagged MainCamera and falls back to the first enabled one found. Only
// a tagged camera is cached, so while there is none the scene is searched on each call.
Camera* RenderWorld::FindCamera() const {
  // The main camera rarely changes: keep it while it is still the main one.
  if (Camera* c = camera_.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  Camera* first = nullptr;
  for (Camera* c : scene_.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->CompareTag("MainCamera")) {
      camera_ = c;
      return c;
    }
    if (!first) first = c;
  }
  return first;
}

// Without a camera only the light, the outline refresh flags and the 2D layer are handled, so a
// purely 2D scene still gets a frame.
void RenderWorld::Plan() {
  frame_.Clear();
  frame_.settings = settings_;
  frame_.width = scene_.display().width();
  frame_.height = scene_.display().height();
  refreshesTaken_ = 0;
  culled_ = 0;
  if (Camera* camera = FindCamera()) PlanCamera(*camera);
  PlanLight();
  if (frame_.camera.valid) {
    PlanInstances();
    std::vector<std::vector<uint32_t>> visible;
    visible.reserve(frame_.batches.size());
    for (const MeshBatch& b : frame_.batches) visible.push_back(b.instances);
    PlanGroups(visible, frame_.mainGroups, mainKey_, mainPlan_);
    PlanShadows();
    PlanParticles();
  }
  PlanOutlines();
  Plan2D();
}

void RenderWorld::PlanCamera(const Camera& camera) {
  CameraState& c = frame_.camera;
  const Transform& t = camera.transform();
  c.valid = true;
  c.view = camera.viewMatrix();
  c.projection = camera.projectionMatrix();
  c.viewProjection = c.projection * c.view;
  c.position = t.position();
  c.right = t.right();
  c.up = t.up();
  c.forward = t.forward();
  c.background = camera.backgroundColor;
}

void RenderWorld::PlanLight() {
  LightState& l = frame_.light;
  if (lights_.empty()) return;
  const Light& light = *lights_.front();
  l.present = true;
  l.direction = light.direction();
  // A zero direction would leave MakeLightBasis with nothing to build its axes from.
  if (l.direction.SqrLength() == 0) l.direction = Vec3::Down();
  l.color = light.color;
  l.intensity = light.intensity;
  l.ambientSky = light.ambientSky;
  l.ambientGround = light.ambientGround;
  l.ambientIntensity = light.ambientIntensity;
  l.shadows = light.shadows && light.shadowStrength > 0 && light.intensity > 0;
  l.shadowStrength = Mathf::Clamp01(light.shadowStrength);
}

void RenderWorld::PlanInstances() {
  Frustum frustum(frame_.camera.viewProjection);
  batchOfMesh_.clear();
  instanceOf_.clear();
  int culled = 0;
  for (MeshRenderer* r : renderers_) {
    MeshFilter* filter = r->filter();
    if (!filter || !filter->mesh || filter->mesh->triangleCount() == 0) continue;
    const Mesh* mesh = filter->mesh.get();
    RenderInstance inst;
    inst.world = r->WorldMatrix();
    inst.tint = r->tint;
    inst.mesh = mesh;
    inst.castShadows = r->castShadows;
    inst.receiveShadows = r->receiveShadows;
    inst.boundsCentre = inst.world.MultiplyPoint3x4(mesh->boundsCenter());
    inst.boundsRadius = mesh->boundsRadius() * MaxAxisScale(inst.world);
    // The test uses a world-space sphere around the mesh, so it may keep something just out of
    // view.
    inst.visible = !settings_.frustumCulling || frustum.Intersects(inst.boundsCentre, inst.boundsRadius);
    if (!inst.visible) {
      ++culled;
      // An object out of view can still throw its shadow into it, so casters stay in `instances`.
      // They are left out of the batch's list and of instanceOf_, which keeps them out of the main
      // pass and the outlines.
      if (!inst.castShadows) continue;
    }
    auto [it, added] = batchOfMesh_.try_emplace(mesh, static_cast<uint32_t>(frame_.batches.size()));
    // The batch shares ownership of the mesh, which backs the raw pointer in each instance. The
    // index given to try_emplace is the batch count before this push, so it names the new entry.
    if (added) frame_.batches.push_back({filter->mesh, {}});
    inst.batch = it->second;
    uint32_t index = static_cast<uint32_t>(frame_.instances.size());
    if (inst.visible) {
      frame_.batches[inst.batch].instances.push_back(index);
      instanceOf_[r] = index;
    }
    frame_.instances.push_back(inst);
  }
  culled_ = culled;
}

// Merges batches into instanced draw calls. `perBatch` must be indexed like frame_.batches; empty
// lists are skipped. The main and shadow passes each bring their own cache, so neither overwrites
// the other's plan.
void RenderWorld::PlanGroups(const std::vector<std::vector<uint32_t>>& perBatch,
                             std::vector<DrawGroup>& groups, std::vector<DrawGroupPlanner::Item>& cacheKey,
                             std::vector<size_t>& cachePlan) {
  std::vector<uint32_t> order;
  for (uint32_t b = 0; b < perBatch.size(); ++b)
    if (!perBatch[b].empty()) order.push_back(b);
  auto verts = [&](uint32_t b) { return static_cast<uint32_t>(frame_.batches[b].mesh->drawVertexCount()); };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return verts(a) < verts(b); });
  std::vector<DrawGroupPlanner::Item> items;
  items.reserve(order.size());
  for (uint32_t b : order) items.push_back({verts(b), static_cast<uint32_t>(perBatch[b].size())});
  // A settled scene asks the same question every frame.
  if (items != cacheKey) {
    // The plan holds positions in the sorted order, not batch numbers, so it also fits a later
    // frame with other meshes of the same sizes and counts.
    cachePlan = DrawGroupPlanner::Plan(items, settings_.maxDrawGroups, settings_.drawCallCost);
    cacheKey = items;
  }
  size_t begin = 0;
  for (size_t end : cachePlan) {
    DrawGroup g;
    // Items are sorted by size, so the last of a group is its largest and sets the padding. With
    // 36, 48 and 900 vertices and ends 2 and 3, the first group draws both small meshes at 48 and
    // the second draws the large one at 900.
    g.vertexCount = items[end - 1].vertexCount;
    for (size_t k = begin; k < end; ++k) {
      const std::vector<uint32_t>& list = perBatch[order[k]];
      g.instances.insert(g.instances.end(), list.begin(), list.end());
      g.triangles += static_cast<uint32_t>(list.size() * frame_.batches[order[k]].mesh->triangleCount());
    }
    groups.push_back(std::move(g));
    begin = end;
  }
}

// Fits an orthographic light view around the part of the scene that can show shadows, then
// collects the casters that touch it. Needs the camera and the instances to be planned already.
void RenderWorld::PlanShadows() {
  LightState& light = frame_.light;
  if (!light.present || !light.shadows) {
    light.shadows = false;
    return;
  }
  // The region that can show shadows: the view between the floor and shadowHeight.
  const CameraState& cam = frame_.camera;
  Mat4 inverse = cam.viewProjection.Inverse();
  const float heights[2] = {0, settings_.shadowHeight};
  LightBasis basis = MakeLightBasis(light.direction);
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (int corner = 0; corner < 4; ++corner) {
    float nx = (corner & 1) ? 1.0f : -1.0f, ny = (corner & 2) ? 1.0f : -1.0f;
    Vec3 nearP = inverse.MultiplyPoint({nx, ny, -1});
    Vec3 farP = inverse.MultiplyPoint({nx, ny, 1});
    Vec3 dir = (farP - nearP).Normalized();
    for (float h : heights) {
      float t = settings_.shadowDistance;
      if (std::fabs(dir.y) > 1e-6f) {
        // Distance along the corner ray to the height h. Starting at y = 10 with dir.y = -0.5, it
        // meets height 6 after 8 units and the floor after 20. A plane behind the start, or a
        // nearly level ray, leaves the full shadowDistance.
        float hit = (h - nearP.y) / dir.y;
        if (hit > 0) t = std::min(t, hit);
      }
      Vec3 v = basis.ToView(nearP + dir * t);
      lo = Vec3::Min(lo, v);
      hi = Vec3::Max(hi, v);
    }
  }
  const float margin = 0.5f, towardLight = 20.0f;
  lo -= Vec3{margin, margin, margin};
  // The box is stretched far more on the side of the light, so that objects standing between the
  // light and the visible region still cast into it.
  hi += Vec3{margin, margin, towardLight};
  // The view looks along negative z, so the depth limits are negated and swapped: z from -30 to 10
  // becomes near -10 and far 30.
  Mat4 projection = Mat4::Orthographic(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z);
  light.shadowViewProjection = projection * basis.View();
  // A region 40 units wide on a 2048 map gives about 0.02 units per texel. The longer side is
  // used, as it has the coarser texels.
  light.shadowTexelWorld =
      std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(std::max(settings_.shadowMapSize, 1));

  // One list per batch, in the order of frame_.batches, because PlanGroups looks the meshes up by
  // that index.
  casterBatches_.assign(frame_.batches.size(), {});
  for (uint32_t i = 0; i < frame_.instances.size(); ++i) {
    const RenderInstance& inst = frame_.instances[i];
    if (!inst.castShadows) continue;
    Vec3 v = basis.ToView(inst.boundsCentre);
    float r = inst.boundsRadius;
    if (v.x + r < lo.x || v.x - r > hi.x || v.y + r < lo.y || v.y - r > hi.y || v.z + r < lo.z ||
        v.z - r > hi.z)
      continue;
    casterBatches_[inst.batch].push_back(i);
  }
  PlanGroups(casterBatches_, frame_.shadowGroups, shadowKey_, shadowPlan_);
  // With no caster in the box there is nothing to render into the shadow map, so the frame is
  // marked as having no shadows.
  if (frame_.shadowGroups.empty()) light.shadows = false;
}

void RenderWorld::PlanOutlines() {
  OutlinePass passes[2];
  passes[0].mode = OutlineMode::OutlineAll;
  passes[1].mode = OutlineMode::OutlineVisible;
  std::vector<MeshRenderer*> found;
  for (Outline* o : outlines_) {
    // The flag is taken before the visibility check, so a hidden outline's refresh is also counted
    // once and cleared.
    if (o->needsRefresh_) {
      o->needsRefresh_ = false;
      ++refreshesTaken_;
    }
    // Without a valid camera instanceOf_ was not rebuilt this frame and must not be read.
    if (!o->visibleWhenEnabled() || !frame_.camera.valid) continue;
    found.clear();
    o->gameObject().GetComponentsInChildren(found);
    OutlinePass& pass = passes[o->mode() == OutlineMode::OutlineAll ? 0 : 1];
    for (MeshRenderer* r : found) {
      auto it = instanceOf_.find(r);
      // Not in the map means that the renderer was culled, has no mesh to draw or is not listed.
      if (it == instanceOf_.end()) continue;
      pass.entries.push_back({it->second, o->OutlineColor(), o->OutlineWidth()});
      uint32_t vc = static_cast<uint32_t>(frame_.instances[it->second].mesh->drawVertexCount());
      // One call draws the whole pass, so it needs the vertex count of its largest mesh.
      pass.vertexCount = std::max(pass.vertexCount, vc);
    }
  }
  for (OutlinePass& p : passes)
    if (!p.entries.empty()) frame_.outlines.push_back(std::move(p));
}

void RenderWorld::PlanParticles() {
  Frustum frustum(frame_.camera.viewProjection);
  for (ParticleSystem* ps : particles_) {
    std::vector<Billboard>& out =
        ps->blend == ParticleBlend::Additive ? frame_.additiveParticles : frame_.alphaParticles;
    for (const Particle& p : ps->particles()) {
      Billboard b;
      b.position = ps->WorldPosition(p);
      b.size = ps->CurrentSize(p);
      b.colour = ps->CurrentColour(p);
      b.rotation = p.rotation;
      b.sprite = ps->sprite;
      if (b.size <= 0 || b.colour.a <= 0) continue;
      // A square sprite reaches 0.707 of its size from the centre to a corner, so 0.75 covers it
      // at whatever angle it is turned.
      if (settings_.frustumCulling && !frustum.Intersects(b.position, b.size * 0.75f)) continue;
      out.push_back(b);
    }
  }
  const CameraState& cam = frame_.camera;
  auto depth = [&](const Billboard& b) { return Vec3::Dot(b.position - cam.position, cam.forward); };
  // Alpha blending depends on the order, so the farthest are drawn first; additive sprites only
  // sum up and need no sorting. The stable sort keeps sprites of equal depth from swapping places
  // between frames.
  std::stable_sort(frame_.alphaParticles.begin(), frame_.alphaParticles.end(),
                   [&](const Billboard& a, const Billboard& b) { return depth(a) > depth(b); });
}

void RenderWorld::Plan2D() {
  Draw2DBatcher::Build(draw2D_, static_cast<float>(frame_.width), static_cast<float>(frame_.height),
                       frame_.overlay);
}

void RenderWorld::Count() {
  stats_ = {};
  stats_.culled = culled_;
  for (const MeshBatch& b : frame_.batches) {
    // A batch can be empty here when its mesh is present only as shadow casters outside the view.
    if (b.instances.empty()) continue;
    ++stats_.meshBatches;
    stats_.renderers += static_cast<int>(b.instances.size());
  }
  stats_.mainGroups = static_cast<int>(frame_.mainGroups.size());
  for (const DrawGroup& g : frame_.mainGroups) stats_.triangles += static_cast<int>(g.triangles);
  if (frame_.light.shadows) {
    for (const DrawGroup& g : frame_.shadowGroups) {
      stats_.shadowCasters += static_cast<int>(g.instances.size());
      stats_.shadowTriangles += static_cast<int>(g.triangles);
    }
    stats_.shadowDrawCalls = static_cast<int>(frame_.shadowGroups.size());
  }
  for (const OutlinePass& p : frame_.outlines) stats_.outlines += static_cast<int>(p.entries.size());
  stats_.outlineRefreshes = refreshesTaken_;
  stats_.particles = static_cast<int>(frame_.alphaParticles.size() + frame_.additiveParticles.size());
  stats_.particleSystems = particleSystemsSimulated_;
  stats_.commands2D = frame_.overlay.drawnCommands;
  stats_.culled2D = frame_.overlay.culledCommands;
  stats_.batches2D = static_cast<int>(frame_.overlay.batches.size());

  int calls = stats_.shadowDrawCalls + stats_.mainGroups;
  calls += 2 * static_cast<int>(frame_.outlines.size());  // mask, then ring
  // Each non-empty particle list is one call. For example, 2 shadow groups, 3 main groups, 1
  // outline pass, alpha particles only and 4 batches in 2D make 2 + 3 + 2 + 1 + 4 = 12.
  calls += !frame_.alphaParticles.empty() + !frame_.additiveParticles.empty();
  calls += stats_.batches2D;
  stats_.drawCalls = stats_.plannedDrawCalls = calls;
  stats_.plannedShadowDrawCalls = stats_.shadowDrawCalls;
}

}  // namespace engine
