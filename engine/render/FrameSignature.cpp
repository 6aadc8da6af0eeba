/*
 * Reduces a planned frame to one running 64-bit hash. The helpers append their fields in a fixed
 * order to the same FrameSignature, so order counts as much as value. Of() hashes the finished
 * Scene3D() digest and then the overlay, which lets a caller tell a change in the 2D layer from
 * one in the scene. Mesh addresses go into the hash, so a digest means nothing outside the running
 * process.
 */
#include "engine/render/FrameSignature.h"

#include "engine/render/RenderFrame.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

// The shifted copies of h make the result depend on the order of the words, not just on which
// words occur. The final factor is odd, so the multiplication loses no bits of h.
uint64_t Mix(uint64_t h, uint64_t word) {
  h ^= word + kMultiplier + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

// Hashes raw bytes, so the struct must have no padding. 0.0 and -0.0 count as different.
void AddColor(FrameSignature& s, const Color& c) { s.Add(&c, sizeof c); }
void AddVec3(FrameSignature& s, const Vec3& v) { s.Add(&v, sizeof v); }
void AddBool(FrameSignature& s, bool b) { s.AddValue(static_cast<uint8_t>(b ? 1 : 0)); }

void AddSettings(FrameSignature& s, const RenderSettings& r) {
  s.AddValue(r.vignette);
  AddColor(s, r.vignetteColor);
  s.AddValue(r.rimStrength);
  AddColor(s, r.rimColor);
  s.AddValue(r.shadowMapSize);
  s.AddValue(r.shadowSoftness);
  s.AddValue(r.shadowHeight);
  s.AddValue(r.shadowDistance);
  AddBool(s, r.frustumCulling);
}

void AddCameraAndLight(FrameSignature& s, const RenderFrame& f) {
  AddBool(s, f.camera.valid);
  s.Add(f.camera.viewProjection.m, sizeof f.camera.viewProjection.m);
  AddVec3(s, f.camera.position);
  AddColor(s, f.camera.background);
  const LightState& l = f.light;
  AddBool(s, l.present);
  AddVec3(s, l.direction);
  AddColor(s, l.color);
  s.AddValue(l.intensity);
  AddColor(s, l.ambientSky);
  AddColor(s, l.ambientGround);
  s.AddValue(l.ambientIntensity);
  AddBool(s, l.shadows);
  s.AddValue(l.shadowStrength);
  s.Add(l.shadowViewProjection.m, sizeof l.shadowViewProjection.m);
}

void AddInstances(FrameSignature& s, const RenderFrame& f) {
  // The count goes first so that the end of the list is marked in the hash.
  s.AddValue(f.instances.size());
  for (const RenderInstance& i : f.instances) {
    s.Add(i.world.m, sizeof i.world.m);
    AddColor(s, i.tint);
    s.AddValue(reinterpret_cast<uintptr_t>(i.mesh));
    AddBool(s, i.visible);
    AddBool(s, i.castShadows);
    AddBool(s, i.receiveShadows);
  }
  for (const OutlinePass& pass : f.outlines) {
    s.AddValue(static_cast<int>(pass.mode));
    for (const OutlineEntry& e : pass.entries) {
      s.AddValue(e.instance);
      AddColor(s, e.colour);
      s.AddValue(e.width);
    }
  }
  for (const auto* list : {&f.alphaParticles, &f.additiveParticles}) {
    // The size keeps the two lists apart: a billboard that moves from the alpha to the additive
    // list changes the digest.
    s.AddValue(list->size());
    for (const Billboard& b : *list) {
      AddVec3(s, b.position);
      s.AddValue(b.size);
      s.AddValue(b.rotation);
      AddColor(s, b.colour);
      s.AddValue(static_cast<int>(b.sprite));
    }
  }
}

// 2D shapes are compared on a quarter-pixel grid: a countdown bar that shrinks by a
// hundredth of a pixel a frame shows a new picture a few times a second, not sixty.
constexpr float kPixelSteps = 4;

// Rounds to the nearest quarter pixel: 10.1 gives 40.4 and so 40, while 10.13 gives 40.52 and so
// 41.
int32_t Quantised(float pixels) { return static_cast<int32_t>(std::lround(pixels * kPixelSteps)); }

void AddOverlay(FrameSignature& s, const Geometry2D& g) {
  s.AddValue(g.vertices.size());
  for (const Vertex2D& v : g.vertices) {
    const int32_t shape[] = {Quantised(v.x),         Quantised(v.y),          Quantised(v.localX),
                             Quantised(v.localY),    Quantised(v.halfWidth),  Quantised(v.halfHeight),
                             Quantised(v.radius),    Quantised(v.softness)};
    s.Add(shape, sizeof shape);
    const uint8_t rgba[4] = {v.r, v.g, v.b, v.a};
    s.Add(rgba, sizeof rgba);
    // Not pixel lengths, so they stay exact: on the quarter grid a fillAmount of 0.5 and one of
    // 0.55 would both become 2.
    const float rest[] = {v.u, v.v, v.kind, v.fillAmount, v.fillMethod, v.fillOrigin, v.fillClockwise};
    s.Add(rest, sizeof rest);
  }
  s.Add(g.indices.data(), g.indices.size() * sizeof(uint32_t));
  for (const Batch2D& b : g.batches) {
    s.AddValue(b.texture ? b.texture->id() : 0);
    s.AddValue(b.texture ? b.texture->version() : 0);
    AddBool(s, b.texture && b.texture->linearFilter);
    AddBool(s, b.clipped);
    // An unclipped batch leaves its rectangle out, so stale values there can't change the digest.
    if (b.clipped) s.Add(&b.clip, sizeof b.clip);
    s.AddValue(b.firstIndex);
    s.AddValue(b.indexCount);
  }
}

}  // namespace

void FrameSignature::Add(const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (bytes >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash_ = Mix(hash_, word);
    p += 8;
    bytes -= 8;
  }
  if (bytes > 0) {
    uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    // The tail is at most 7 bytes, so its length goes into the top byte. A single zero byte and
    // four zero bytes therefore hash differently.
    hash_ = Mix(hash_, word ^ (static_cast<uint64_t>(bytes) << 56));
  }
}

uint64_t FrameSignature::Scene3D(const RenderFrame& frame) {
  FrameSignature s;
  s.AddValue(frame.width);
  s.AddValue(frame.height);
  AddSettings(s, frame.settings);
  AddCameraAndLight(s, frame);
  AddInstances(s, frame);
  return s.value();
}

uint64_t FrameSignature::Of(const RenderFrame& frame) {
  FrameSignature s;
  s.AddValue(Scene3D(frame));
  AddOverlay(s, frame.overlay);
  return s.value();
}

}  // namespace engine
