/*
 * Fills two lists of model templates: a main one, and a temporary one for the newest unlocked
 * pack. InitPrefab rebuilds the main list, then fills the temporary one and warms the pool from
 * the main list. Temporary templates move to the end of the main list, so the positions already in
 * use there stay the same and the combined size does not change.
 */
#include "core/ObjectLoader.h"

#include "core/GameManager.h"
#include "data/NewPackController.h"
#include "engine/templates/ModelTemplates.h"
#include "engine/core/Log.h"
#include "foundation/GPoolManager.h"

void ObjectLoader::Awake() {
  _tempPrefabs.clear();
  NewPackController::UpdateNewPackForOldUser();
}

std::vector<engine::GameObject*> ObjectLoader::LoadPack(const std::string& packName) {
  return engine::ModelTemplates::Load(scene(), "Packs/" + packName);
}

void ObjectLoader::InitPrefab() {
  _prefabs.clear();
  UpdatePrefabs("Pack00");
  int n = NewPackController::GetTotalPackUnlocked();
  const auto& names = NewPackController::packNames;
  int count = static_cast<int>(names.size());
  // With n = 3, names 0 and 1 go to the main list and name 2 to the temporary one. The bound on
  // count covers an n larger than the name table.
  for (int i = 0; i <= n - 2 && i < count; ++i) UpdatePrefabs(names[static_cast<size_t>(i)]);
  if (n > 0 && n - 1 < count) UpDateTempPrefabs(names[static_cast<size_t>(n - 1)]);
  PreSpawnPrefabs();
}

void ObjectLoader::UpdatePrefabs(const std::string& packName) {
  auto loaded = LoadPack(packName);
  _prefabs.insert(_prefabs.end(), loaded.begin(), loaded.end());
  engine::Log::Warning("Packs/" + packName + " " + std::to_string(_prefabs.size()));
}

void ObjectLoader::UpDateTempPrefabs(const std::string& packName) {
  if (!_tempPrefabs.empty()) {
    _prefabs.insert(_prefabs.end(), _tempPrefabs.begin(), _tempPrefabs.end());
    _tempPrefabs.clear();
  }
  engine::Log::Warning("prefabs: " + std::to_string(_prefabs.size()));
  _tempPrefabs = LoadPack(packName);
  engine::Log::Warning("tempPrefabs: " + std::to_string(_tempPrefabs.size()));
}

void ObjectLoader::CheckAndMergePrefabsAndTempPrefabs() {
  if (_tempPrefabs.empty()) return;
  GameManager* gm = GameManager::I();
  if (gm && NewPackController::NeedPackObjectInLevel(gm->CurrentLevel())) return;
  _prefabs.insert(_prefabs.end(), _tempPrefabs.begin(), _tempPrefabs.end());
  _tempPrefabs.clear();
  engine::Log::Warning("CLEAR");
}

void ObjectLoader::PreSpawnPrefabs() {
  GPoolManager* pool = GPoolManager::I();
  for (engine::GameObject* t : _prefabs) {
    // Both copies are taken before anything is despawned, as a pool could otherwise hand the first
    // one out again.
    pool->Spawn(t);
    pool->Spawn(t);
  }
  for (engine::GameObject* t : _prefabs) pool->DespawnAll(t);
}
