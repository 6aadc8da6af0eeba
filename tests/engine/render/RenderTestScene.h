#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>

namespace render_test {

// A mesh of `triangles` small separate triangles around the origin (0.1 units wide).
inline std::shared_ptr<const engine::Mesh> MeshWithTriangles(int triangles) {
  engine::MeshData m;
  for (int t = 0; t < triangles; ++t) {
    float x = 0.001f * t;
    m.positions.insert(m.positions.end(), {{x, 0, 0}, {x, 0, 0.1f}, {x + 0.1f, 0, 0}});
  }
  m.name = "tris" + std::to_string(triangles);
  return engine::Mesh::Create(std::move(m));
}

// A headless world with the game's camera (15 units up, looking down, 60 degrees) and a
// light; objects are added with a mesh at a position.
class RenderScene {
 public:
  RenderScene() {
    engine::GameObject* cam = scene().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 15, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* sun = scene().CreateGameObject("Light");
    sun->transform().SetEulerAngles({60, 150, 0});
    light = sun->AddComponent<engine::Light>();
  }

  engine::Scene& scene() { return world.scene(); }
  engine::RenderWorld& render() { return scene().GetSystem<engine::RenderWorld>(); }

  engine::GameObject* Add(const std::shared_ptr<const engine::Mesh>& mesh, engine::Vec3 position = {},
                          engine::Transform* parent = nullptr) {
    engine::GameObject* o = scene().CreateGameObject("Object", parent);
    o->transform().SetPosition(position);
    o->AddComponent<engine::MeshFilter>(mesh);
    o->AddComponent<engine::MeshRenderer>();
    return o;
  }

  // One frame; the numbers and plan of its render phase.
  const engine::RenderStats& Frame() {
    world.StepFrames(1);
    return render().lastStats();
  }
  const engine::RenderFrame& plan() { return render().lastFrame(); }

  testing_support::HeadlessWorld world;
  engine::Camera* camera = nullptr;
  engine::Light* light = nullptr;
};

}  // namespace render_test
