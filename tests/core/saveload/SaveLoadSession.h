#pragma once

#include "app/GameScene.h"
#include "core/ClockController.h"
#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/LevelHelper.h"
#include "core/SaveLoadManager.h"
#include "data/GameData.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateGame.h"
#include "services/ads/AdsLimiter.h"
#include "services/analytics/GameEventLog.h"
#include "tests/support/HeadlessWorld.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace saveload_test {

// The whole headless game scene over a preference store that the test owns, so
// that one scene can save and a later, fresh one restore from the same store.
class GameSession {
 public:
  explicit GameSession(engine::PrefStore& store, uint64_t seed = 1) : world(seed) {
    engine::PlayerPrefs::SetStore(&store);
    Pelorin::Ads::AdsLimiter::ResetToDefaults();
    ResetSessionStatics();
    BuildGameScene(world.scene());
    world.StepFrames(2);
    gm = GameManager::I();
    logic = GameLogicController::I();
    clock = ClockController::I();
    save = SaveLoadManager::I();
    game = StateGame::I();
  }

  // Starts level `index`; with `pairs` > 0 the failure relief trims it to that many
  // pairs, which keeps the physics cheap where the pile size does not matter.
  void StartLevel(int index, int pairs = 0) {
    GameData::SetCurrentLevel(index);
    if (pairs > 0)
      GameLogicController::ObjectCountToSubtract = LevelHelper::GetObjectCountByLevel(index) - pairs;
    gm->StartNewLevel(false);
    GameLogicController::ObjectCountToSubtract = 0;
  }
  // Runs frames until the objects have landed, then `settle` more seconds.
  bool WaitSpawned(double settle = 1.0) {
    for (int i = 0; i < 60 * 30 && gm->IsSpawning(); ++i) world.StepFrames(1);
    if (gm->IsSpawning()) return false;
    world.AdvanceSeconds(settle);
    return true;
  }
  std::vector<DragableObject*>& Live() { return logic->DragableObjects(); }

  testing_support::HeadlessWorld world;
  GameManager* gm = nullptr;
  GameLogicController* logic = nullptr;
  ClockController* clock = nullptr;
  SaveLoadManager* save = nullptr;
  StateGame* game = nullptr;
};

inline uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
inline bool SameBits(engine::Vec3 a, engine::Vec3 b) {
  return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}
inline bool SameBits(const engine::Quat& a, const engine::Quat& b) {
  return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z) && Bits(a.w) == Bits(b.w);
}

// What a restore must bring back, taken from a live scene.
struct FieldSnapshot {
  struct Object {
    int index;
    std::string name;
    engine::Vec3 position;
    engine::Vec3 euler;
    engine::Quat rotation;
  };
  std::vector<Object> objects;
  float remainTime = 0;
  float maxTime = 0;
  int stars = 0;
  int pairs = 0;
  int objectCount = 0;
  int level = 0;
};

inline FieldSnapshot Snapshot(GameSession& s) {
  FieldSnapshot f;
  for (DragableObject* d : s.Live()) {
    engine::Transform& t = d->transform();
    f.objects.push_back(
        {d->Index(), d->gameObject().name(), t.position(), t.localEulerAngles(), t.localRotation()});
  }
  f.remainTime = s.clock->RemainTime();
  f.maxTime = s.clock->MAXTime();
  f.stars = s.game->StarCount;
  f.pairs = s.logic->PairCount();
  f.objectCount = s.gm->ObjectCount();
  f.level = s.gm->CurrentLevel();
  return f;
}

// Every stored key but the unfinished level, as text, to show what else changed.
// The session timer holds the wall-clock time the scene was created, which no two
// runs share, so only its presence is compared.
inline std::vector<std::string> OtherKeys(engine::PrefStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.All()) {
    if (e.key == GameData::KEY_GAME_DATA) continue;
    if (e.key == GameEventLog::KEY_SESSION_DURATION_FLAG) {
      out.push_back(e.key);
      continue;
    }
    out.push_back(e.key + "=" + std::to_string(e.intValue) + "/" + std::to_string(e.floatValue) + "/" +
                  e.stringValue);
  }
  return out;
}

}  // namespace saveload_test
