/*
 * Turns a folder of model files into template objects through two caches. The first holds meshes
 * and hulls for the whole process behind a mutex, the second holds each scene's template objects.
 * Load looks in the scene's cache and falls back to the process cache, which reads the files on a
 * miss; Preload fills just the process cache.
 */
#include "engine/templates/ModelTemplates.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/ModelLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/ConvexMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSystem.h"

namespace engine {
namespace {

struct LoadedModel {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const ConvexMesh> hull;
};

// Files read and hulls built, per folder, for the whole process.
const std::vector<LoadedModel>& LoadFolder(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<LoadedModel>> cache;
  // Held while the files are read, so a second thread asking for the same folder waits and then
  // finds the finished list.
  std::lock_guard lock(mutex);
  auto it = cache.find(folder);
  if (it != cache.end()) return it->second;
  // The entry exists before loading starts, so a folder that fails stays cached as empty and is
  // not tried again. References into a std::map survive later insertions, which lets callers use
  // the list after the lock is released.
  std::vector<LoadedModel>& models = cache[folder];
  std::filesystem::path path;
  std::string error;
  if (!AssetPaths::Discover().Resolve(folder, path, error)) {
    Log::Error("Model pack '" + folder + "': " + error);
    return models;
  }
  PackLoadResult pack = ModelLoader::LoadPack(path);
  // Errors in a pack do not stop it: the meshes that were loaded are still used.
  for (const std::string& e : pack.errors) Log::Error("Model pack '" + folder + "': " + e);
  for (MeshData& data : pack.meshes) {
    // Name and points are copied out because data is moved into the mesh below.
    std::string name = data.name;
    std::vector<Vec3> points = data.positions;
    LoadedModel m;
    m.hull = ConvexMesh::Create(points, ConvexMesh::DEFAULT_MAX_POINTS, name);
    m.mesh = Mesh::Create(std::move(data));
    models.push_back(std::move(m));
  }
  return models;
}

// The template objects of one scene, per folder.
class TemplateRegistry final : public SceneSystem {
 public:
  explicit TemplateRegistry(Scene&) {}
  std::map<std::string, std::vector<GameObject*>> byFolder;
};

}  // namespace

std::vector<GameObject*> ModelTemplates::Load(Scene& scene, const std::string& folder) {
  auto& registry = scene.GetSystem<TemplateRegistry>();
  auto it = registry.byFolder.find(folder);
  // An empty list counts as a hit too. The caller gets a copy of the list, so changing it leaves
  // the registry alone.
  if (it != registry.byFolder.end()) return it->second;
  std::vector<GameObject*>& out = registry.byFolder[folder];
  for (const LoadedModel& m : LoadFolder(folder)) {
    GameObject* t = scene.CreateTemplate(m.mesh->name());
    t->AddComponent<MeshFilter>(m.mesh);
    t->AddComponent<MeshRenderer>();
    t->AddComponent<Outline>()->SetEnabled(false);
    t->AddComponent<MeshCollider>()->SetSharedMesh(m.hull);
    out.push_back(t);
  }
  return out;
}

int ModelTemplates::Preload(const std::string& folder) {
  return static_cast<int>(LoadFolder(folder).size());
}

}  // namespace engine
