/*
 * Works out how many pairs and seconds a level gets. Both choices go through the same order: cheat
 * values, then a custom rule with a positive answer, then the built-in table for the first nine
 * indices, then a formula by difficulty. The failure bonus is computed separately and added by the
 * caller.
 */
#include "core/LevelHelper.h"

#include "core/Constant.h"
#include "core/CustomLevel.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int CHEAT_OBJECT_COUNT = 120;
constexpr float CHEAT_TIME = 86400.0f;

constexpr std::array<int, 9> DEFAULT_OBJECT_COUNTS = {0, 30, 20, 30, 40, 60, 55, 60, 60};
constexpr std::array<float, 9> DEFAULT_TIMES = {0, 520, 120, 260, 440, 539, 393, 548, 348};

// Entry `i` of a 20-entry table; negative positions (only from a corrupt stored
// level) wrap like positive ones instead of reading outside the table.
float At(const std::array<float, 20>& table, int64_t i) {
  int64_t n = static_cast<int64_t>(table.size());
  // The second modulo handles negatives: -1 becomes 19, and 20 wraps to 0.
  return table[static_cast<size_t>(((i % n) + n) % n)];
}

bool IsHardNumber(int64_t number) { return number % 10 == 0; }

}  // namespace

LevelDifficulty LevelHelper::GetLevelDifficulty(int level) {
  // Tested before parity, since hard levels have odd indices (9, 19) and would otherwise come out
  // as Medium. The 64-bit sum keeps the largest int from overflowing.
  if (IsHardNumber(int64_t{level} + 1)) return LevelDifficulty::Hard;
  return level % 2 == 0 ? LevelDifficulty::Easy : LevelDifficulty::Medium;
}

int LevelHelper::GetObjectCountByLevel(int level) { return ChooseObjectCount(level).pairs; }

LevelHelper::ObjectCountChoice LevelHelper::ChooseObjectCount(int level) {
  if (LevelHelper::isCheating) return {CHEAT_OBJECT_COUNT, nullptr};
  if (const CustomLevel* root = FirebaseRemoteConfigMgr::CustomLevelData.get()) {
    engine::Log::Info("Get get level from FRC");
    // The largest int is passed on as it is, because adding 1 would overflow.
    int number = level == std::numeric_limits<int>::max() ? level : level + 1;
    const CustomLevel& node = root->GetCustomLevel(number);
    int count = node.GetObjectCountByLevel(number);
    // A rule may not ask for more pairs than the field holds.
    if (count > 0) return {std::min(count, Constant::MAX_LEVEL_OBJECT_COUNT), &node};
  }
  return {GetDefaultObjectCountByLevel(level), nullptr};
}

int LevelHelper::GetDefaultObjectCountByLevel(int level) {
  if (level >= 0 && level < static_cast<int>(DEFAULT_OBJECT_COUNTS.size()))
    return DEFAULT_OBJECT_COUNTS[static_cast<size_t>(level)];
  if (IsHardNumber(int64_t{level} + 1)) return Constant::LEVEL_HARD_OBJECT_COUNT;
  return level % 2 == 0 ? Constant::LEVEL_EASY_OBJECT_COUNT : Constant::LEVEL_MEDIUM_OBJECT_COUNT;
}

float LevelHelper::GetTimeByLevel(int level) { return ChooseTime(level).seconds; }

LevelHelper::TimeChoice LevelHelper::ChooseTime(int level) {
  if (LevelHelper::isCheating) return {CHEAT_TIME, nullptr};
  // GetDefaultTimeByLevel reads this constant, so the remote value must be copied before that
  // call.
  Constant::MIN_TIME_MERGE_OBJECT = FirebaseRemoteConfigMgr::minTimeMatchObject;
  if (const CustomLevel* root = FirebaseRemoteConfigMgr::CustomLevelData.get()) {
    int number = level == std::numeric_limits<int>::max() ? level : level + 1;
    const CustomLevel& node = root->GetCustomLevel(number);
    int time = node.GetTimeByLevel(number);
    if (time > 0) return {std::min(static_cast<float>(time), MAX_LEVEL_SECONDS), &node};
  }
  float seconds = GetDefaultTimeByLevel(level) * FirebaseRemoteConfigMgr::percentTimeLevel;
  // The remote factors are checked where they arrive; a product beyond the clock is not a level.
  if (!(seconds >= 0)) seconds = 0;
  return {std::min(seconds, MAX_LEVEL_SECONDS), nullptr};
}

float LevelHelper::GetDefaultTimeByLevel(int level) {
  if (level >= 0 && level < static_cast<int>(DEFAULT_TIMES.size()))
    return DEFAULT_TIMES[static_cast<size_t>(level)];
  const float m = Constant::MIN_TIME_MERGE_OBJECT;
  const int64_t number = int64_t{level} + 1;
  // Single precision, multiplied in this order: the tuned times depend on it.
  if (IsHardNumber(number)) {
    // Number 10 takes entry 0, number 20 entry 1, and number 210 starts the table again.
    float t = m + At(RANDOM_ARRAY_LEVEL_HARD, number / 10 - 1);
    t *= static_cast<float>(Constant::LEVEL_HARD_OBJECT_COUNT);
    t *= 1.5f;
    t *= 1.1f;
    return t;
  }
  if (level % 2 == 0) {
    // Index 10 is number 11 and takes entry 4; index 12 takes entry 5, so each easy level moves
    // one entry on.
    float t = m + At(RANDOM_ARRAY_LEVEL_EASY, number / 2 - 1);
    return t * static_cast<float>(Constant::LEVEL_EASY_OBJECT_COUNT);
  }
  // Index 11 is number 12 and takes entry 5. Entry 4 would fall to number 10, which is hard and
  // has already returned.
  float t = m + At(RANDOM_ARRAY_LEVEL_MEDIUM, number / 2 - 1);
  t *= static_cast<float>(Constant::LEVEL_MEDIUM_OBJECT_COUNT);
  return t * 1.3f;
}

int LevelHelper::GetBonusTime() {
  int bonusTime = FirebaseRemoteConfigMgr::bonusTime;
  if (bonusTime < 0) return 0;
  // The divisor is kept at 1 or more by the remote configuration; guard anyway.
  int divisor = std::max(1, FirebaseRemoteConfigMgr::minLevelFailCount);
  int fails = std::max(0, GameData::GetLevelFailCount());
  // Only full groups of failures count: with a bonus of 30 and a divisor of 3, 7 failures give 2 x
  // 30 = 60 seconds. The product is 64-bit so that it cannot overflow before the cap.
  int64_t bonus = int64_t{bonusTime} * (fails / divisor);
  int result = static_cast<int>(std::min<int64_t>(bonus, MAX_BONUS_SECONDS));
  engine::Log::Info("Get Bonus Time: " + std::to_string(result));
  return result;
}
