#pragma once

#include "foundation/SingletonMono.h"

#include <array>
#include <string>

// Which model packs the player has unlocked. A base pack ("Pack00") is always
// there; the ten packs of packNames unlock one after another as levels are
// cleared: the first after 2 cleared levels, then after 3 more, 5 more, and 10
// more for each further pack. The state lives in the preference store; the
// screens that show an unlock and the catalogue that loads the models ask here.
//
// A scene singleton (NewPackController::I()) whose operations are all static: it
// keeps nothing in memory, so calling them without an instance is the same.
class NewPackController : public Pelorin::SingletonMono<NewPackController> {
 public:
  static constexpr const char* totalPackUnlockKey = "totalPack";                        // int, 0
  static constexpr const char* levelProgressUnlockPackKey = "levelProgressUnlockPack";  // int, 0
  static constexpr const char* nearestLevelUnlockPackKey = "NearestLevelUnlockPack";    // int, -10
  static constexpr const char* BASE_PACK_NAME = "Pack00";
  static constexpr std::array<const char*, 10> packNames = {"Pack01", "Pack02", "Pack03", "Pack04",
                                                            "Pack05", "Pack06", "Pack07", "Pack08",
                                                            "Pack09", "Pack10"};
  // Levels after an unlock during which the newest pack stays apart from the others.
  static constexpr int NEW_PACK_LEVELS = 10;

  // Writes 0 when nothing is stored yet (installations from before packs existed).
  static void UpdateNewPackForOldUser();
  static int GetTotalPackUnlocked();
  static bool HasPackToUnlock();
  static int LevelsToUnlockNewPack();
  static int GetLevelProgressUnlockPack();
  static bool IncreaseLevelProgressUnlockPack();
  static bool ResetLevelProgressUnlockPack();
  // One more pack unlocked; queues "OutOfPack" once the last one is. Refused (false)
  // when every pack is already unlocked.
  static bool IncreaseTotalPackUnlocked();
  // Remembers the level index of the latest unlock.
  static bool OnPackUnlock(int level);
  static bool NeedPackObjectInLevel(int level);

  // A cleared level counts towards the next unlock while a pack is left; true when
  // the progress now reaches what the unlock needs (the pack-progress popup is due).
  static bool CountClearedLevel();
  // The unlock itself, in one step: progress back to 0, one more pack, and the
  // unlock level remembered. Returns the name of the pack now unlocked, or an empty
  // string (and nothing changed) when none is left or the store refused a write.
  static std::string UnlockNextPack(int level);
  // The most recently unlocked pack, or an empty string before the first unlock.
  static std::string NewestPackName();
};
