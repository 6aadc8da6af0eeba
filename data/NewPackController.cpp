/*
 * Keeps the pack state as three integers in the preference store and works everything else out
 * from them at each call. A cleared level goes through CountClearedLevel, and once that returns
 * true, UnlockNextPack makes the unlock. The count of unlocked packs is also the index of the next
 * pack in packNames, and it selects how many levels that pack needs.
 */
#include "data/NewPackController.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"

#include <algorithm>

namespace {

using engine::PlayerPrefs;

constexpr int kPackCount = static_cast<int>(NewPackController::packNames.size());
// The unlock level is a level index; the default -10 means no unlock yet.
constexpr int kNoUnlockLevel = -10;
constexpr int kMaxLevelIndex = 999999;

void TrackGeneral(const std::string& name) {
  if (auto* tracking = TrackingManager::I())
    tracking->TrackEvent(name);
  else
    engine::Log::Warning("No analytics dispatcher; event dropped: " + name);
}

}  // namespace

void NewPackController::UpdateNewPackForOldUser() {
  if (!PlayerPrefs::HasKey(totalPackUnlockKey)) PlayerPrefs::SetInt(totalPackUnlockKey, 0);
}

// Every stored count is read into its range (a damaged or edited store may hold anything):
// the packs unlocked 0..10, the progress 0..what the next unlock needs, the unlock level
// -10..the last level index.
int NewPackController::GetTotalPackUnlocked() {
  return std::clamp(PlayerPrefs::GetInt(totalPackUnlockKey, 0), 0, kPackCount);
}

bool NewPackController::HasPackToUnlock() { return GetTotalPackUnlocked() < kPackCount; }

// The need counts from the previous unlock, since an unlock sets the progress back to 0: taken as
// soon as they are due, the first four packs come after 2, 5, 10 and 20 cleared levels in total.
int NewPackController::LevelsToUnlockNewPack() {
  int t = GetTotalPackUnlocked();
  if (t <= 0) return 2;
  if (t == 1) return 3;
  if (t == 2) return 5;
  if (t <= 19) return 10;
  return 20;
}

int NewPackController::GetLevelProgressUnlockPack() {
  return std::clamp(PlayerPrefs::GetInt(levelProgressUnlockPackKey, 0), 0, LevelsToUnlockNewPack());
}

bool NewPackController::IncreaseLevelProgressUnlockPack() {
  return PlayerPrefs::SetInt(levelProgressUnlockPackKey, GetLevelProgressUnlockPack() + 1);
}

bool NewPackController::ResetLevelProgressUnlockPack() {
  return PlayerPrefs::SetInt(levelProgressUnlockPackKey, 0);
}

bool NewPackController::IncreaseTotalPackUnlocked() {
  int t = GetTotalPackUnlocked();
  if (t < 0 || t >= kPackCount) {
    engine::Log::Error("No pack left to unlock");
    return false;
  }
  engine::Log::Warning(std::string(packNames[t]) + " has been unlock");
  if (!PlayerPrefs::SetInt(totalPackUnlockKey, t + 1)) return false;
  if (!HasPackToUnlock()) TrackGeneral("OutOfPack");
  return true;
}

bool NewPackController::OnPackUnlock(int level) {
  return PlayerPrefs::SetInt(nearestLevelUnlockPackKey, level);
}

bool NewPackController::NeedPackObjectInLevel(int level) {
  int unlocked = std::clamp(PlayerPrefs::GetInt(nearestLevelUnlockPackKey, kNoUnlockLevel), kNoUnlockLevel,
                            kMaxLevelIndex);
  // An unlock at level 20 gives true up to level 30 and false from 31. The widening keeps a large
  // level minus a negative unlock level from overflowing int.
  return static_cast<long long>(level) - unlocked <= NEW_PACK_LEVELS;
}

bool NewPackController::CountClearedLevel() {
  if (!HasPackToUnlock()) return false;
  IncreaseLevelProgressUnlockPack();
  // The progress reads back clamped to the need, so a due unlock stays due until it is taken: with
  // a need of 2, a third cleared level stores 3, reads 2 and gives true again.
  return GetLevelProgressUnlockPack() >= LevelsToUnlockNewPack();
}

std::string NewPackController::UnlockNextPack(int level) {
  int t = GetTotalPackUnlocked();
  if (t < 0 || t >= kPackCount) {
    engine::Log::Error("No pack left to unlock");
    return {};
  }
  auto& store = PlayerPrefs::Store();
  engine::PrefStore::Transaction tx(store);
  // The chain stops at the first refused write, so Commit runs only when all three values were
  // accepted.
  bool ok = store.SetInt(levelProgressUnlockPackKey, 0) &&
            store.SetInt(totalPackUnlockKey, t + 1) &&
            store.SetInt(nearestLevelUnlockPackKey, level) && tx.Commit();
  if (!ok) {
    tx.Rollback();
    return {};
  }
  engine::Log::Warning(std::string(packNames[t]) + " has been unlock");
  if (t + 1 == kPackCount) TrackGeneral("OutOfPack");
  return packNames[t];
}

std::string NewPackController::NewestPackName() {
  int t = GetTotalPackUnlocked();
  return t >= 1 && t <= kPackCount ? packNames[t - 1] : std::string();
}
