#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RandomGenerator;
}

// What one chest holds: a few coins and two boosters. The same rule serves the star chest
// and the level chest: 6 to 19 coins, then one of three cases, equally likely —
//   1. one booster of each slot: a freeze and a magnet, or a hint and an extra time;
//   2. two of the first slot: two freezes or two hints;
//   3. two of the second slot: two magnets or two extra times.
// (The first slot holds hints and freezes, the boosters of the level; the second magnets
// and extra times, chosen before a level.)
//
// A reward is drawn when the player opens a chest and kept in the player's data until it
// is claimed (GameData::OpenStarChest, ClaimPendingChestReward), so its stored text is
// read back with care: any stored reward reads as the nearest one the rule allows.
struct ChestReward {
  static constexpr int MIN_COINS = 6;
  static constexpr int MAX_COINS = 19;
  static constexpr int MAX_OF_ONE_KIND = 2;

  bool isStarChest = false;
  int caseIndex = 1;
  int coins = MIN_COINS;
  int hint = 0;
  int freeze = 0;
  int magnet = 0;
  int extraTime = 0;

  bool operator==(const ChestReward&) const = default;

  // A reward by the rule, from the game's seeded generator.
  static ChestReward Draw(engine::RandomGenerator& random, bool isStarChest);

  // The stored form: a small JSON object.
  std::string ToText() const;
  // A stored reward; none when the text is not one. Amounts out of the rule are brought
  // to the nearest allowed ones: coins into 6..19, at most one booster kind per slot, at
  // most two of a kind, and at most two boosters in all (one per slot when both slots
  // are used). The case follows from what is left.
  static std::optional<ChestReward> FromText(std::string_view text);
  // The same correction on a reward in memory.
  ChestReward Sane() const;

  int boosterCount() const { return hint + freeze + magnet + extraTime; }
};
