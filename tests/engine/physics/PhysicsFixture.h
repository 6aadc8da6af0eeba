/*
 * Supplies what the physics tests share: a component that logs contact callbacks, generators for
 * vertex clouds, and a fixture that owns a headless world. A test derives from the fixture, places
 * static boxes and dynamic bodies through its helpers, steps the world, then reads positions and
 * bodies back. The generators are plain functions of their arguments, so the same call gives the
 * same points in the same order, which tests that compare runs rely on. Objects are created in the
 * fixture's scene and handed out as plain pointers, so they must not be used after the world is
 * gone.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConvexMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Writes down every contact callback its object receives.
class ContactRecorder : public Component {
 public:
  struct Entry {
    std::string other;  // the other object's name
    std::string tag;    // and tag
    // The scene's frame count when the callback ran, so a test can tell when a contact began.
    int frame;
    Vec3 normal;
  };
  std::vector<Entry> collisions;
  std::vector<Entry> triggers;

  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(
        {c.gameObject->name(), c.gameObject->tag(), scene().time().frameCount, c.normal});
  }
  // A trigger callback brings a collider and no contact data, so the normal is left at its empty
  // initial value.
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(
        {other.gameObject().name(), other.gameObject().tag(), scene().time().frameCount, {}});
  }
  // Counts by exact name, so objects that share a name are added together. The comparison yields 0
  // or 1, which is what gets summed.
  int CollisionsWith(const std::string& name) const {
    int n = 0;
    for (auto& e : collisions) n += e.other == name;
    return n;
  }
  int TriggersWith(const std::string& name) const {
    int n = 0;
    for (auto& e : triggers) n += e.other == name;
    return n;
  }
};

// Points of a rounded box, a cylinder or a ball of about `size` across: model-like vertex
// clouds for hulls.
inline std::vector<Vec3> RoundedBoxCloud(float size, int perEdge = 5) {
  // Lays a perEdge x perEdge x perEdge grid over the box, keeps its surface and rounds the edges.
  // perEdge must be at least 2, because the spacing divides by perEdge - 1.
  std::vector<Vec3> pts;
  float h = size / 2, r = size * 0.15f;
  for (int i = 0; i < perEdge; ++i)
    for (int j = 0; j < perEdge; ++j)
      for (int k = 0; k < perEdge; ++k) {
        // Skips grid points with no coordinate on a face. With perEdge = 5 that drops the inner 3
        // x 3 x 3, leaving 125 - 27 = 98 points.
        if (i != 0 && i != perEdge - 1 && j != 0 && j != perEdge - 1 && k != 0 && k != perEdge - 1)
          continue;
        Vec3 p{-h + size * i / (perEdge - 1), -h + size * j / (perEdge - 1),
               -h + size * k / (perEdge - 1)};
        // The nearest point of a core box that is smaller by r on each side. Points further than r
        // from it are pulled in to that distance. For size 1, r is 0.15 and the corner (0.5, 0.5,
        // 0.5) has its core point at 0.35, so it moves to about 0.437 on each axis. Points in the
        // middle of a face are already r away and stay, so the cloud keeps its full size.
        Vec3 inner = Vec3::Max(Vec3::Min(p, {h - r, h - r, h - r}), {r - h, r - h, r - h});
        Vec3 d = p - inner;
        if (d.Length() > r) p = inner + d.Normalized() * r;
        pts.push_back(p);
      }
  return pts;
}

// Makes three rings, at the bottom, the middle and the top, with no points inside the caps: 24
// around gives 72 points. The middle ring adds nothing to the hull's extent, which gives
// simplification something to drop.
inline std::vector<Vec3> CylinderCloud(float diameter, float height, int around = 16) {
  std::vector<Vec3> pts;
  for (int i = 0; i < around; ++i) {
    float a = 2 * PI * static_cast<float>(i) / static_cast<float>(around);
    for (float y : {-height / 2, 0.0f, height / 2})
      pts.push_back({std::cos(a) * diameter / 2, y, std::sin(a) * diameter / 2});
  }
  return pts;
}

// The poles go in once each, and the ring loop runs from 1 to rings - 1 so that it doesn't repeat
// them. With 8 rings and 14 around this gives 2 + 7 * 14 = 100 points.
inline std::vector<Vec3> BallCloud(float diameter, int rings = 6, int around = 10) {
  std::vector<Vec3> pts{{0, diameter / 2, 0}, {0, -diameter / 2, 0}};
  for (int r = 1; r < rings; ++r) {
    float phi = PI * static_cast<float>(r) / static_cast<float>(rings);
    for (int i = 0; i < around; ++i) {
      float a = 2 * PI * static_cast<float>(i) / static_cast<float>(around);
      pts.push_back(Vec3{std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a)} *
                    (diameter / 2));
    }
  }
  return pts;
}

// A headless scene with a floor whose top is y = 0, and helpers to put bodies in it.
class PhysicsFixture : public ::testing::Test {
 protected:
  // Googletest builds a new fixture object for each test, so no bodies or settings carry over from
  // one test to the next.
  testing_support::HeadlessWorld world;

  Scene& scene() { return world.scene(); }
  PhysicsWorld& physics() { return scene().GetSystem<PhysicsWorld>(); }

  GameObject* StaticBox(const std::string& name, Vec3 center, Vec3 size,
                        const std::string& tag = "Untagged", int layer = 0) {
    // The box gets a collider but no Rigidbody, which makes it static. Its size goes to the
    // collider and the object's scale is left alone.
    GameObject* go = scene().CreateGameObject(name);
    go->SetTag(tag);
    go->SetLayer(layer);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  GameObject* Floor(const std::string& tag = "Floor", int layer = 0) {
    // Two units thick and centred at y = -1, which puts the top at 0.
    return StaticBox("Floor", {0, -1, 0}, {60, 2, 60}, tag, layer);
  }
  // Four walls around a field of width x depth centred on the origin, tagged "Wall".
  void Walls(float width = 10, float depth = 18) {
    // The walls are t thick and lie outside the field, so their inner faces are at half the width
    // and depth. For width 10 the left wall is centred at x = -6 and covers -7 to -5. The extra 2
    // * t in length closes the corners.
    float t = 2, h = 8;
    StaticBox("WallLeft", {-width / 2 - t / 2, h / 2, 0}, {t, h, depth + 2 * t}, "Wall");
    StaticBox("WallRight", {width / 2 + t / 2, h / 2, 0}, {t, h, depth + 2 * t}, "Wall");
    StaticBox("WallBottom", {0, h / 2, -depth / 2 - t / 2}, {width + 2 * t, h, t}, "Wall");
    StaticBox("WallTop", {0, h / 2, depth / 2 + t / 2}, {width + 2 * t, h, t}, "Wall");
  }
  GameObject* DynamicBox(const std::string& name, Vec3 pos, Vec3 size = {1, 1, 1}) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<Rigidbody>();
    return go;
  }
  GameObject* DynamicHull(const std::string& name, Vec3 pos, std::shared_ptr<const ConvexMesh> mesh,
                          Vec3 scale = {1, 1, 1}) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    // The pointer came in by value and is moved on, so the caller keeps its own reference and can
    // give one mesh to many bodies.
    go->AddComponent<MeshCollider>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<Rigidbody>();
    return go;
  }
  // Dereferences the lookup without a check, so pass objects that have a Rigidbody, not those from
  // StaticBox.
  static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
  static Vec3 Pos(GameObject* go) { return go->transform().position(); }
};

}  // namespace physics_test
