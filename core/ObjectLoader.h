#pragma once

#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"

namespace engine {
class GameObject;
}

// The catalogue of model templates: every unlocked pack, loaded from the model
// packs, with the newest pack kept apart during its new-pack period so that its
// models are sure to appear. Warms the pool with two copies of each model.
class ObjectLoader : public MonoSingleton<ObjectLoader> {
 public:
  void Awake() override;

  void InitPrefab();
  void UpdatePrefabs(const std::string& packName);
  void UpDateTempPrefabs(const std::string& packName);
  void CheckAndMergePrefabsAndTempPrefabs();
  void PreSpawnPrefabs();

  const std::vector<engine::GameObject*>& GetPrefabs() const { return _prefabs; }
  const std::vector<engine::GameObject*>& GetTempPrefabs() const { return _tempPrefabs; }

  // Replaces the catalogue (debug cheat mode, tests).
  void SetPrefabs(std::vector<engine::GameObject*> prefabs) { _prefabs = std::move(prefabs); }

 private:
  std::vector<engine::GameObject*> LoadPack(const std::string& packName);

  std::vector<engine::GameObject*> _prefabs;
  std::vector<engine::GameObject*> _tempPrefabs;
};
