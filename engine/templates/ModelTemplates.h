#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Model templates from a pack folder ("Packs/Pack00"): one template object per model,
// named after it, carrying the model's mesh (MeshFilter, MeshRenderer), a switched-off
// Outline and a convex MeshCollider. Files are read and hulls built once per process;
// each scene gets its own template objects, made once per folder, which the object
// pool then copies. Copies share the template's mesh and hull.
class ModelTemplates {
 public:
  // The templates of `folder` in file-name order; empty (and logged) when the folder
  // cannot be read.
  static std::vector<GameObject*> Load(Scene& scene, const std::string& folder);
  // Reads the folder's files and builds their hulls for the process (what Load would do
  // first), without a scene: a loading screen does it ahead. Returns the model count.
  static int Preload(const std::string& folder);
};

}  // namespace engine
